// Opening the find panel from a key or a menu entry: the panel is drawn and
// its field focused before the opening returns, so the keys typed right
// after the shortcut land in the field and never in the text.
import { flushSync } from 'react-dom';
import { findStore, type FindMode } from './findStore';

/** Opens the find panel in `mode`, drawn with its find field focused by the time this returns. */
export function openFindPanel(mode: FindMode): void {
  flushSync(() => findStore.getState().openPanel(mode));
}
