// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { ensureSyntaxTree, syntaxTree, syntaxTreeAvailable } from '@codemirror/language';
import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { markdownSyntax } from './markdownSyntax';
import { PARSE_AHEAD_MAX_CHARS, PARSE_AHEAD_REST_MS, PARSE_AHEAD_STEP, parseAheadPlugin, type Later } from './parseAhead';
import { treeNodes } from './testState';

/** A view of `doc` whose parse ahead queues its slices for the test to run. */
function viewWithQueue(doc: string): { view: EditorView; queue: (() => void)[]; delays: number[] } {
  const queue: (() => void)[] = [];
  const delays: number[] = [];
  const later: Later = (work, delayMs) => {
    queue.push(work);
    delays.push(delayMs);
    return () => queue.splice(queue.indexOf(work), 1);
  };
  const view = new EditorView({ state: EditorState.create({ doc, extensions: [markdownSyntax(), parseAheadPlugin(later)] }), parent: document.body });
  return { view, queue, delays };
}

/** Runs the queued slices, and those they queue, until none is left; how many ran. */
function runAll(queue: (() => void)[]): number {
  let ran = 0;
  while (queue.length > 0) {
    queue.shift()!();
    ran++;
  }
  return ran;
}

const fresh = (doc: string): string => treeNodes(ensureSyntaxTree(EditorState.create({ doc, extensions: [markdownSyntax()] }), doc.length, Infinity)!);

describe('the parse ahead', () => {
  const doc = generateOutline(10000);

  it('parses a long document to its end, a stretch at a time, and the editor shows the whole tree', () => {
    const { view, queue } = viewWithQueue(doc);
    expect(syntaxTreeAvailable(view.state, doc.length)).toBe(false);
    expect(runAll(queue)).toBeGreaterThanOrEqual(Math.ceil(doc.length / PARSE_AHEAD_STEP));
    expect(syntaxTreeAvailable(view.state, doc.length)).toBe(true);
    expect(treeNodes(syntaxTree(view.state))).toBe(fresh(doc));
    view.destroy();
  });

  it.each([
    ['at the top', 0],
    ['in the middle', doc.length >> 1],
  ])('starts again after an edit %s and ends with the tree of the new text', (_where, at) => {
    const { view, queue } = viewWithQueue(doc);
    runAll(queue);
    view.dispatch({ changes: { from: at, insert: '```\n' } });
    runAll(queue);
    const text = view.state.doc.toString();
    expect(syntaxTreeAvailable(view.state, text.length)).toBe(true);
    expect(treeNodes(syntaxTree(view.state))).toBe(fresh(text));
    view.destroy();
  });

  it('waits after each edit and keeps one slice queued however many edits come', () => {
    const { view, queue, delays } = viewWithQueue(doc);
    for (let i = 0; i < 5; i++) view.dispatch({ changes: { from: 10, insert: 'x' } });
    expect(queue.length).toBe(1);
    expect(delays.slice(1)).toEqual(Array(5).fill(PARSE_AHEAD_REST_MS));
    view.destroy();
  });

  it('does not wait after an edit where the text in view is not parsed yet', () => {
    const { view, queue, delays } = viewWithQueue(doc);
    const end = view.state.doc.length;
    view.dispatch({ changes: { from: end, insert: 'x' }, selection: { anchor: end + 1 }, scrollIntoView: true });
    expect(view.viewport.to).toBeGreaterThan(PARSE_AHEAD_STEP);
    expect(syntaxTreeAvailable(view.state, view.viewport.to)).toBe(false);
    expect(queue.length).toBe(1);
    expect(delays[delays.length - 1]).toBe(0);
    view.destroy();
  });

  it('leaves nothing queued once the view is gone', () => {
    const { view, queue } = viewWithQueue(doc);
    queue.shift()!();
    view.dispatch({ changes: { from: 0, insert: 'x' } });
    expect(queue.length).toBe(1);
    view.destroy();
    expect(queue.length).toBe(0);
  });

  it('leaves a document too long for a whole tree to the editor', () => {
    const { view, queue } = viewWithQueue('word '.repeat(PARSE_AHEAD_MAX_CHARS / 5 + 1));
    expect(queue.length).toBe(0);
    view.destroy();
  });
});
