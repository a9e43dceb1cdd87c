// The editor's docs-mode flag: all inline markup stays hidden whatever the selection.
import { StateEffect, StateField, type EditorState } from '@codemirror/state';
import { appStore } from '../app/store';

/** Sets the docs-mode flag of the editor. */
export const docsModeEffect = StateEffect.define<boolean>();

/** The docs-mode flag; it starts as the store's and follows the host's effects. */
export const docsModeField = StateField.define<boolean>({
  create: () => appStore.getState().docsMode,
  update(value, tr) {
    for (const effect of tr.effects) if (effect.is(docsModeEffect)) value = effect.value;
    return value;
  },
});

/** True when docs mode is on in this state (off where the field is absent). */
export function isDocsMode(state: EditorState): boolean {
  return state.field(docsModeField, false) ?? false;
}
