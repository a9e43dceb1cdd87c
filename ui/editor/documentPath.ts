// The path of the document the editor shows, kept in the editor state so
// that what depends on it (images beside the document) is drawn again when
// the document is saved under a new name.
import { StateEffect, StateField, type EditorState } from '@codemirror/state';
import { appStore } from '../app/store';

/** Sets the document path the editor's state holds (null: untitled). */
export const documentPathEffect = StateEffect.define<string | null>();

/** The document's path; it starts as the store's and follows the host's effects. */
export const documentPathField = StateField.define<string | null>({
  create: () => appStore.getState().filePath,
  update(value, tr) {
    for (const effect of tr.effects) if (effect.is(documentPathEffect)) value = effect.value;
    return value;
  },
});

/** The document path of this state: the field's, or the store's where the field is absent. */
export function documentPathOf(state: EditorState): string | null {
  const path = state.field(documentPathField, false);
  return path === undefined ? appStore.getState().filePath : path;
}
