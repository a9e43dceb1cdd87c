// The editor's formatting keys: bold, italic, highlight on "=", link and the
// heading levels. The host installs them ahead of the standard keys, whose
// Mod-i (select the enclosing syntax node) they override.
import { keymap, type KeyBinding } from '@codemirror/view';
import { setHeadingLevel, toggleWrap, wrapSelection } from './editorCommands';
import { insertLink } from './linkCommands';

/** The formatting key bindings, each running its command on the view that got the key. */
export const editorKeyTable: readonly KeyBinding[] = [
  { key: 'Mod-b', run: (view) => (toggleWrap('**', view), true) },
  { key: 'Mod-i', run: (view) => (toggleWrap('*', view), true) },
  { key: '=', run: (view) => wrapSelection('=', view) },
  { key: 'Mod-k', run: (view) => (void insertLink(view), true) },
  ...[0, 1, 2, 3, 4, 5, 6].map((level): KeyBinding => ({ key: `Mod-${level}`, run: (view) => (setHeadingLevel(level, view), true) })),
];

/** The formatting keymap. */
export const editorKeymap = keymap.of([...editorKeyTable]);
