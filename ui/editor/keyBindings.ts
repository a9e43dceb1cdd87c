import { closeBracketsKeymap } from '@codemirror/autocomplete';
import { defaultKeymap, historyKeymap } from '@codemirror/commands';
import type { KeyBinding } from '@codemirror/view';

/** Keys that belong to the editor's formatting commands (headings, bold, italic, link), never to the standard keymap's. */
const formattingKeys = new Set(['Mod-0', 'Mod-1', 'Mod-2', 'Mod-3', 'Mod-4', 'Mod-5', 'Mod-6', 'Mod-b', 'Mod-i', 'Mod-k']);

const takesFormattingKey = (binding: KeyBinding): boolean =>
  [binding.key, binding.mac, binding.win, binding.linux].some((key) => key !== undefined && formattingKeys.has(key));

/** The editor's key bindings: bracket closing, the standard keys and the undo history, formatting keys left free. */
export const editorKeyBindings: readonly KeyBinding[] = [...closeBracketsKeymap, ...defaultKeymap, ...historyKeymap].filter(
  (binding) => !takesFormattingKey(binding),
);
