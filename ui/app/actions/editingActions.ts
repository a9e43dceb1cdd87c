import { copyAsHtml, editorCopy, editorCut, editorPaste } from '../../editor/clipboardCommands';
import { insertImage, insertLink } from '../../editor/linkCommands';
import type { Action } from './types';

const performing = (action: Action, perform: () => Promise<void>): Action => ({ ...action, perform: () => void perform() });

const inEditor = (id: string, shortcut?: string, macShortcut?: string): Action => ({
  id,
  view: 'editor',
  ...(shortcut === undefined ? {} : { shortcut }),
  ...(macShortcut === undefined ? {} : { macShortcut }),
});

/**
 * The commands of the Edit, Paragraph and Format menus, all working on the
 * editor. Those without `perform` are not built yet: their entries stay
 * disabled and their keys stay with the editor's standard keys and the webview.
 */
export const editingActions: readonly Action[] = [
  inEditor('edit.undo', 'Ctrl+Z'),
  inEditor('edit.redo', 'Ctrl+Y', 'Ctrl+Shift+Z'),
  performing(inEditor('edit.cut', 'Ctrl+X'), () => editorCut()),
  performing(inEditor('edit.copy', 'Ctrl+C'), () => editorCopy()),
  performing(inEditor('edit.copyHtml'), () => copyAsHtml()),
  performing(inEditor('edit.paste', 'Ctrl+V'), () => editorPaste()),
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
  performing(inEditor('format.link', 'Ctrl+K'), () => insertLink()),
  performing(inEditor('format.image'), () => insertImage()),
];
