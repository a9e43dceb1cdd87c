import type { Action } from './types';

const inEditor = (id: string, shortcut?: string, macShortcut?: string): Action => ({
  id,
  view: 'editor',
  ...(shortcut === undefined ? {} : { shortcut }),
  ...(macShortcut === undefined ? {} : { macShortcut }),
});

/**
 * The commands of the Edit, Paragraph and Format menus, all working on the
 * editor. None is built yet, so their entries stay disabled and their keys
 * stay with the editor's standard keys and the webview.
 */
export const editingActions: readonly Action[] = [
  inEditor('edit.undo', 'Ctrl+Z'),
  inEditor('edit.redo', 'Ctrl+Y', 'Ctrl+Shift+Z'),
  inEditor('edit.cut', 'Ctrl+X'),
  inEditor('edit.copy', 'Ctrl+C'),
  inEditor('edit.copyHtml'),
  inEditor('edit.paste', 'Ctrl+V'),
  inEditor('edit.selectAll', 'Ctrl+A'),
  inEditor('edit.find', 'Ctrl+F'),
  inEditor('edit.replace', 'Ctrl+H'),
  ...[1, 2, 3, 4, 5, 6].map((level) => inEditor(`para.h${level}`, `Ctrl+${level}`)),
  inEditor('para.body', 'Ctrl+0'),
  ...['bullet', 'ordered', 'task', 'quote', 'codeBlock', 'table', 'hr'].map((name) => inEditor(`para.${name}`)),
  inEditor('format.bold', 'Ctrl+B'),
  inEditor('format.italic', 'Ctrl+I'),
  inEditor('format.strike'),
  inEditor('format.highlight'),
  inEditor('format.code'),
  inEditor('format.link', 'Ctrl+K'),
  inEditor('format.image'),
];
