// Editor states for tests: the editor's Markdown language, fully parsed.
import { ensureSyntaxTree } from '@codemirror/language';
import { EditorSelection, EditorState, type Extension, type TransactionSpec } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import { NodeProp, type Tree } from '@lezer/common';
import { markdownSyntax } from './markdownSyntax';

/** `state` after its parse has run to the end of the document, however long that takes. */
export function fullyParsed(state: EditorState): EditorState {
  ensureSyntaxTree(state, state.doc.length, Infinity);
  return state.update({}).state;
}

/** A state of `doc` with one selection range per [anchor, head] (a number is a cursor), fully parsed. */
export function stateWith(doc: string, selection: (number | [number, number])[] = [doc.length], extensions: Extension[] = []): EditorState {
  const ranges = selection.map((s) => (typeof s === 'number' ? EditorSelection.cursor(s) : EditorSelection.range(s[0], s[1])));
  const state = EditorState.create({
    doc,
    selection: EditorSelection.create(ranges),
    extensions: [EditorState.allowMultipleSelections.of(true), markdownSyntax(), ...extensions],
  });
  return fullyParsed(state);
}

/**
 * A state from text with "|" marking cursors and "«" … "»" selections
 * (anchor at "«", head at "»"); the marks are not part of the text.
 */
export function markedState(text: string, extensions: Extension[] = []): EditorState {
  const ranges: (number | [number, number])[] = [];
  let doc = '';
  let anchor = -1;
  for (const ch of text) {
    if (ch === '|') ranges.push(doc.length);
    else if (ch === '«') anchor = doc.length;
    else if (ch === '»') ranges.push([anchor, doc.length]);
    else doc += ch;
  }
  return stateWith(doc, ranges, extensions);
}

/** The text of `state` with its selection marked as `markedState` reads it. */
export function markedText(state: EditorState): string {
  let text = state.doc.toString();
  const ranges = [...state.selection.ranges].sort((a, b) => b.from - a.from);
  for (const r of ranges) {
    text = r.empty ? text.slice(0, r.from) + '|' + text.slice(r.from) : text.slice(0, r.from) + '«' + text.slice(r.from, r.to) + '»' + text.slice(r.to);
  }
  return text;
}

/** A stand-in for an editor view in Node: it keeps a state, applies what is dispatched and counts focus calls. */
export interface TestView {
  state: EditorState;
  focused: number;
  dispatch(...specs: TransactionSpec[]): void;
  focus(): void;
}

/** A `TestView` over `state`, typed as the view the commands take. */
export function viewOf(state: EditorState): TestView & EditorView {
  const view: TestView = {
    state,
    focused: 0,
    dispatch(...specs) {
      view.state = view.state.update(...specs).state;
    },
    focus() {
      view.focused += 1;
    },
  };
  return view as TestView & EditorView;
}

/** Every node of `tree` with its range, and the trees of the inner languages mounted on them: two trees alike give the same text. */
export function treeNodes(tree: Tree): string {
  const out: string[] = [];
  tree.iterate({
    enter: (node) => {
      out.push(`${node.name}@${node.from}-${node.to}`);
      const mounted = node.tree?.prop(NodeProp.mounted);
      if (mounted) out.push(`[${treeNodes(mounted.tree)}]@${JSON.stringify(mounted.overlay)}`);
    },
  });
  return out.join(' ');
}
