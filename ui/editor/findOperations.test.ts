import { history, undo } from '@codemirror/commands';
import { getSearchQuery } from '@codemirror/search';
import type { EditorView } from '@codemirror/view';
import { afterEach, describe, expect, it } from 'vitest';
import { setActiveEditorView } from './activeView';
import { findHighlightExtension, findMarks } from './findHighlight';
import {
  clearFindQuery,
  countMatches,
  findNextMatch,
  findPreviousMatch,
  isInvalidRegexp,
  MATCH_COUNT_CAP,
  replaceAllMatches,
  replaceCurrentMatch,
  type FindOptions,
} from './findOperations';
import { countLabel, selectionQuery } from './findPanelText';
import { stateWith, viewOf } from './testState';

const opts = (query: string, more: Partial<FindOptions> = {}): FindOptions => ({
  query,
  replace: '',
  caseSensitive: false,
  regexp: false,
  wholeWord: false,
  ...more,
});

/** A test view with the find extension and history; the commands also ask the view for its (absent) panels. */
function findView(doc: string, selection: (number | [number, number])[] = [0]): EditorView {
  const view = viewOf(stateWith(doc, selection, [findHighlightExtension, history()]));
  return Object.assign(view, { plugin: () => null, root: { activeElement: null } }) as unknown as EditorView;
}

const selected = (view: EditorView): [number, number] => [view.state.selection.main.from, view.state.selection.main.to];
const marks = (view: EditorView): string[] => {
  const out: string[] = [];
  findMarks(view.state, [{ from: 0, to: view.state.doc.length }]).between(0, view.state.doc.length, (from, to, mark) => {
    out.push(`${from}-${to}${mark.spec.class.includes('current') ? '*' : ''}`);
  });
  return out;
};

afterEach(() => setActiveEditorView(null));

describe('matching', () => {
  it.each([
    // name, text, options, total
    ['literal, case folded', 'Cat cat CAT', opts('cat'), 3],
    ['literal, case sensitive', 'Cat cat CAT', opts('cat', { caseSensitive: true }), 1],
    ['whole word', 'cat concat cats', opts('cat', { wholeWord: true }), 1],
    ['whole word across scripts', 'кот котик кот_ кот', opts('кот', { wholeWord: true }), 2],
    ['a backslash is literal outside regular expressions', 'a\\nb a\nb', opts('a\\nb'), 1],
    ['a white-space class matches across lines', 'a\nb a b', opts('a\\sb', { regexp: true }), 2],
    ['a regular expression, case folded', 'x1 X2 y3', opts('x\\d', { regexp: true }), 2],
    ['matches do not overlap', 'aaaa', opts('aa'), 2],
    ['a broken pattern finds nothing', '[a]', opts('[', { regexp: true }), 0],
    ['an empty query finds nothing', 'abc', opts(''), 0],
  ])('%s', (_, text, options, total) => {
    expect(countMatches(options, findView(text)).total).toBe(total);
  });

  it('counts at most the cap', () => {
    const view = findView('a'.repeat(MATCH_COUNT_CAP + 5));
    expect(countMatches(opts('a'), view)).toEqual({ total: MATCH_COUNT_CAP, current: 0 });
  });

  it.each([
    ['[', true, true],
    ['[', false, false],
    ['', true, false],
    ['(a|b)', true, false],
  ])('"%s" with regexp %s is invalid: %s', (query, regexp, invalid) => {
    expect(isInvalidRegexp(opts(query, { regexp }))).toBe(invalid);
  });
});

describe('stepping through matches', () => {
  const text = 'one x two x three x';

  it('Next from after the last wraps to the first; Previous from the first wraps to the last', () => {
    const view = findView(text, [text.length]);
    expect(findNextMatch(opts('x'), view)).toBe(true);
    expect(selected(view)).toEqual([4, 5]);
    expect(countMatches(opts('x'), view)).toEqual({ total: 3, current: 1 });
    expect(findPreviousMatch(opts('x'), view)).toBe(true);
    expect(selected(view)).toEqual([18, 19]);
    expect(countMatches(opts('x'), view)).toEqual({ total: 3, current: 3 });
    findPreviousMatch(opts('x'), view);
    expect(selected(view)).toEqual([10, 11]);
  });

  it.each([findNextMatch, findPreviousMatch])('a single match stays selected (%o)', (step) => {
    const view = findView('a x b', [[2, 3]]);
    step(opts('x'), view);
    expect(selected(view)).toEqual([2, 3]);
  });

  it.each([
    ['a broken pattern', opts('[', { regexp: true })],
    ['an empty query', opts('')],
    ['a query without matches', opts('zzz')],
  ])('%s changes nothing', (_, options) => {
    const view = findView(text, [3]);
    const before = view.state;
    for (const operation of [findNextMatch, findPreviousMatch, replaceCurrentMatch, replaceAllMatches]) {
      expect(operation({ ...options, replace: 'R' }, view)).toBe(false);
    }
    expect(view.state.doc).toBe(before.doc);
    expect(view.state.selection.eq(before.selection)).toBe(true);
  });

  it('without an editor view nothing happens and the count is 0', () => {
    expect(findNextMatch(opts('x'))).toBe(false);
    expect(replaceAllMatches(opts('x'))).toBe(false);
    expect(countMatches(opts('x'))).toEqual({ total: 0, current: 0 });
  });

  it('acts on the active view when none is given', () => {
    const view = findView(text);
    setActiveEditorView(view);
    findNextMatch(opts('x'));
    expect(selected(view)).toEqual([4, 5]);
  });
});

describe('replacing', () => {
  it('Replace with nothing selected first selects, then replaces and selects the next', () => {
    const view = findView('a x b x c', [0]);
    const options = opts('x', { replace: 'YY' });
    replaceCurrentMatch(options, view);
    expect(view.state.doc.toString()).toBe('a x b x c');
    expect(selected(view)).toEqual([2, 3]);
    replaceCurrentMatch(options, view);
    expect(view.state.doc.toString()).toBe('a YY b x c');
    expect(selected(view)).toEqual([7, 8]);
  });

  it('Replace all is one undo step', () => {
    const view = findView('a-a-a-a-a');
    expect(replaceAllMatches(opts('a', { replace: 'b' }), view)).toBe(true);
    expect(view.state.doc.toString()).toBe('b-b-b-b-b');
    undo(view);
    expect(view.state.doc.toString()).toBe('a-a-a-a-a');
  });

  it.each([
    // query, replacement, regexp, text, result
    ['(\\w+)-(\\w+)', '$2-$1', true, 'left-right up-down', 'right-left down-up'],
    ['(\\w+)-(\\w+)', '$2-$1', false, 'x (\\w+)-(\\w+) y', 'x $2-$1 y'],
    ['b', '[$&]$$', true, 'abc', 'a[b]$c'],
    ['(b)', '$10', true, 'abc', 'ab0c'],
    ['(b)', '$9', true, 'abc', 'a$9c'],
    ['b', '\\n\\t\\\\', true, 'abc', 'a\n\t\\c'],
    ['b', '\\n', false, 'abc', 'a\\nc'],
  ])('%s → %s (regexp %s)', (query, replace, regexp, text, result) => {
    const view = findView(text);
    replaceAllMatches(opts(query, { replace, regexp }), view);
    expect(view.state.doc.toString()).toBe(result);
  });
});

describe('marks', () => {
  it('mark every non-empty match, the selected one as current, and vanish when the query is cleared', () => {
    const view = findView('x yx x', [0]);
    findNextMatch(opts('x'), view);
    expect(marks(view)).toEqual(['0-1*', '3-4', '5-6']);
    clearFindQuery(view);
    expect(getSearchQuery(view.state).search).toBe('');
    expect(marks(view)).toEqual([]);
  });

  it('a broken pattern marks nothing', () => {
    const view = findView('[a]');
    findNextMatch(opts('[', { regexp: true }), view);
    expect(marks(view)).toEqual([]);
  });
});

describe('the panel’s texts', () => {
  it.each([
    ['word', 'word'],
    ['', null],
    ['x'.repeat(200), 'x'.repeat(200)],
    ['x'.repeat(201), null],
    ['two\nlines', null],
  ])('a selection of %j becomes the query %j', (text, query) => {
    expect(selectionQuery(text)).toBe(query);
  });

  it.each([
    ['', { total: 4, current: 0 }, ''],
    ['x', { total: 0, current: 0 }, 'No results'],
    ['x', { total: 12, current: 3 }, '3/12'],
    ['x', { total: 12, current: 0 }, '12'],
  ])('query %j with %o shows %j', (query, count, label) => {
    expect(countLabel(query, count, 'No results')).toBe(label);
  });
});
