import { openFindPanel } from '../../editor/findOpen';
import type { Action } from './types';

/** Edit › Find and Replace: open the editor's find panel. Their keys are the window's, since the panel's field has the focus. */
export const findActions: readonly Action[] = [
  { id: 'edit.find', view: 'editor', shortcut: 'Ctrl+F', perform: () => openFindPanel('find') },
  { id: 'edit.replace', view: 'editor', shortcut: 'Ctrl+H', perform: () => openFindPanel('replace') },
];
