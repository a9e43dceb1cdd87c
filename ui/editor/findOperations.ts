// Find and replace over the editor's text. The options go into the view's
// search state (the code-editor component's query rules), and each operation
// then runs the component's command; an empty or broken query does nothing.
import { findNext, findPrevious, getSearchQuery, replaceNext, SearchQuery, setSearchQuery } from '@codemirror/search';
import type { EditorState } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import { resolveEditorView } from './activeView';
import { replaceAllAtOnce } from './replaceAll';

/** What the find panel searches for and writes. */
export interface FindOptions {
  query: string;
  replace: string;
  caseSensitive: boolean;
  regexp: boolean;
  wholeWord: boolean;
}

/** The count the panel shows: all matches up to the cap, and the 1-based number of the selected one (0 for none). */
export interface MatchCount {
  total: number;
  current: number;
}

/** Matches counted at most, so that a very frequent query cannot stall the panel. */
export const MATCH_COUNT_CAP = 10000;

/** The component's query for the options: the query text is literal unless `regexp` is on. */
export function searchQueryFor(options: FindOptions): SearchQuery {
  return new SearchQuery({
    search: options.query,
    replace: options.replace,
    caseSensitive: options.caseSensitive,
    regexp: options.regexp,
    wholeWord: options.wholeWord,
    literal: !options.regexp,
  });
}

/** True when the options ask for a regular expression that does not compile. */
export function isInvalidRegexp(options: FindOptions): boolean {
  return options.regexp && options.query !== '' && !searchQueryFor(options).valid;
}

/** Puts the options into the view's search state (its marks follow); an equal query dispatches nothing. */
export function applyFindOptions(options: FindOptions, view?: EditorView | null): void {
  const target = resolveEditorView(view);
  if (!target) return;
  const query = searchQueryFor(options);
  if (!query.eq(getSearchQuery(target.state))) target.dispatch({ effects: setSearchQuery.of(query) });
}

/** Empties the view's query, so that no match stays marked. */
export function clearFindQuery(view?: EditorView | null): void {
  const target = resolveEditorView(view);
  if (!target || getSearchQuery(target.state).search === '') return;
  target.dispatch({ effects: setSearchQuery.of(new SearchQuery({ search: '' })) });
}

/** Applies the options and runs `command` when the query is valid; false without a view or a valid query. */
function runWithOptions(options: FindOptions, view: EditorView | null | undefined, command: (view: EditorView) => boolean): boolean {
  const target = resolveEditorView(view);
  if (!target) return false;
  applyFindOptions(options, target);
  if (!getSearchQuery(target.state).valid) return false;
  return command(target);
}

/** Selects the next match after the selection, wrapping to the start. */
export function findNextMatch(options: FindOptions, view?: EditorView | null): boolean {
  return runWithOptions(options, view, findNext);
}

/** Selects the last match before the selection, wrapping to the end. */
export function findPreviousMatch(options: FindOptions, view?: EditorView | null): boolean {
  return runWithOptions(options, view, findPrevious);
}

/** Replaces the selected match and selects the next one; when the selection is no match, only selects the next one. */
export function replaceCurrentMatch(options: FindOptions, view?: EditorView | null): boolean {
  return runWithOptions(options, view, replaceNext);
}

/** Replaces every match in one transaction, one step of the undo history. */
export function replaceAllMatches(options: FindOptions, view?: EditorView | null): boolean {
  return runWithOptions(options, view, replaceAllAtOnce);
}

/** Counts the matches of `query` in `state` from the start, up to the cap. */
export function countMatchesIn(state: EditorState, query: SearchQuery): MatchCount {
  if (!query.valid) return { total: 0, current: 0 };
  const { from, to } = state.selection.main;
  const cursor = query.getCursor(state);
  let total = 0;
  let current = 0;
  while (total < MATCH_COUNT_CAP) {
    const next = cursor.next();
    if (next.done) break;
    total += 1;
    if (current === 0 && next.value.from === from && next.value.to === to) current = total;
  }
  return { total, current };
}

/** The count for the options in the active view; {0, 0} without a view or with an invalid query. */
export function countMatches(options: FindOptions, view?: EditorView | null): MatchCount {
  const target = resolveEditorView(view);
  if (!target) return { total: 0, current: 0 };
  return countMatchesIn(target.state, searchQueryFor(options));
}
