// The mobile node bar's buttons and what each does: it acts on the selected
// node, else on the root; delete acts only on a selection other than the root.
import type { MindViewLabels } from './options';

export type NodeBarButton = 'addChild' | 'addSibling' | 'edit' | 'delete';

/** The bar's buttons in order: the icon and the label each shows. */
export const NODE_BAR_BUTTONS: readonly { button: NodeBarButton; icon: string; label: keyof MindViewLabels }[] = [
  { button: 'addChild', icon: '\uff0b\u2192', label: 'mobileAddChild' },
  { button: 'addSibling', icon: '\uff0b\u2193', label: 'mobileAddSibling' },
  { button: 'edit', icon: '\u270e', label: 'mobileEdit' },
  { button: 'delete', icon: '\u{1f5d1}', label: 'mobileDelete' },
];

/** A command of the map and the node it is for. */
export interface NodeBarCommand {
  command: 'addChild' | 'addSiblingAfter' | 'startEditing' | 'deleteSelection';
  id: string;
}

/** What a button asks of the map, or null when it has nothing to act on. */
export function nodeBarCommand(button: NodeBarButton, selectedId: string | null, rootId: string | null): NodeBarCommand | null {
  if (button === 'delete') return selectedId !== null && selectedId !== rootId ? { command: 'deleteSelection', id: selectedId } : null;
  const target = selectedId ?? rootId;
  if (target === null) return null;
  if (button === 'addChild') return { command: 'addChild', id: target };
  if (button === 'addSibling') return target === rootId ? null : { command: 'addSiblingAfter', id: target };
  return { command: 'startEditing', id: target };
}
