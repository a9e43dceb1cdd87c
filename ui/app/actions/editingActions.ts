import { copyAsHtml, editorCopy, editorCut, editorPaste } from '../../editor/clipboardCommands';
import {
  editorRedo,
  editorSelectAll,
  editorUndo,
  insertCodeBlock,
  insertDivider,
  insertTable,
  setHeadingLevel,
  setLinePrefix,
  toggleWrap,
} from '../../editor/editorCommands';
import { insertImage, insertLink } from '../../editor/linkCommands';
import type { Action } from './types';

const inEditor = (id: string, perform?: () => void, shortcut?: string, macShortcut?: string): Action => ({
  id,
  view: 'editor',
  ...(perform === undefined ? {} : { perform }),
  ...(shortcut === undefined ? {} : { shortcut }),
  ...(macShortcut === undefined ? {} : { macShortcut }),
});

/**
 * The commands of the Edit, Paragraph and Format menus, all working on the
 * active editor. Their keys belong to the editor (its formatting keys, its
 * history and selection keys, the page's clipboard keys), never to the
 * window. Find and replace, whose keys are the window's, are `findActions`.
 */
export const editingActions: readonly Action[] = [
  inEditor('edit.undo', () => editorUndo(), 'Ctrl+Z'),
  inEditor('edit.redo', () => editorRedo(), 'Ctrl+Y', 'Ctrl+Shift+Z'),
  inEditor('edit.cut', () => void editorCut(), 'Ctrl+X'),
  inEditor('edit.copy', () => void editorCopy(), 'Ctrl+C'),
  inEditor('edit.copyHtml', () => void copyAsHtml()),
  inEditor('edit.paste', () => void editorPaste(), 'Ctrl+V'),
  inEditor('edit.selectAll', () => editorSelectAll(), 'Ctrl+A'),
  ...[1, 2, 3, 4, 5, 6].map((level) => inEditor(`para.h${level}`, () => setHeadingLevel(level), `Ctrl+${level}`)),
  inEditor('para.body', () => setHeadingLevel(0), 'Ctrl+0'),
  ...(['bullet', 'ordered', 'task', 'quote'] as const).map((kind) => inEditor(`para.${kind}`, () => setLinePrefix(kind))),
  inEditor('para.codeBlock', () => insertCodeBlock()),
  inEditor('para.table', () => insertTable()),
  inEditor('para.hr', () => insertDivider()),
  inEditor('format.bold', () => toggleWrap('**'), 'Ctrl+B'),
  inEditor('format.italic', () => toggleWrap('*'), 'Ctrl+I'),
  inEditor('format.strike', () => toggleWrap('~~')),
  inEditor('format.highlight', () => toggleWrap('==')),
  inEditor('format.code', () => toggleWrap('`')),
  inEditor('format.link', () => void insertLink(), 'Ctrl+K'),
  inEditor('format.image', () => void insertImage()),
];
