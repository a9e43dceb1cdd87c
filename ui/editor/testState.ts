// Editor states for tests: the editor's Markdown language, fully parsed.
import { ensureSyntaxTree } from '@codemirror/language';
import { EditorSelection, EditorState, type Extension } from '@codemirror/state';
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
