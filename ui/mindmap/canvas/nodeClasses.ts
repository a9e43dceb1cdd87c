// The class lists of a map node and of its fold button.
import type { DropMode } from './dropTarget';

/** What the class lists depend on. */
export interface NodeLookFields {
  number: string;
  isRoot: boolean;
  circular: boolean;
  boxed: boolean;
  depth: number;
  fishRole?: 'head' | 'category' | 'cause';
  hasChildren: boolean;
  collapsed: boolean;
  childSide: 'L' | 'R' | 'B';
  /** Set while a drag is on: on the dragged node, and on the node it would drop onto. */
  dragState?: 'dragging' | 'dropTarget';
  /** The drop target's zone. */
  dropMode?: DropMode;
  /** In flower mode, the end of the label where the node's bloom sits. */
  flowerSide?: 'top' | 'left' | 'right';
}

/** The node element's classes; `selected` only on the selected node. */
export function mindNodeClassName(
  data: Pick<NodeLookFields, 'number' | 'isRoot' | 'circular' | 'fishRole' | 'depth' | 'dragState' | 'dropMode' | 'flowerSide'>,
  selected: boolean,
): string {
  const classes = ['rf-mind-node'];
  if (data.number !== '') classes.push('numbered');
  if (data.isRoot) classes.push('root');
  if (data.circular) classes.push('circular');
  if (data.fishRole) classes.push(`fish-${data.fishRole}`);
  classes.push(`rf-depth-${Math.min(data.depth, 3)}`);
  if (data.flowerSide) classes.push(`rf-flower-${data.flowerSide}`);
  if (selected) classes.push('selected');
  if (data.dragState === 'dragging') classes.push('drag-ghost');
  else if (data.dragState === 'dropTarget') classes.push('drop-target', `drop-${data.dropMode ?? 'child'}`);
  return classes.join(' ');
}

/** The fold button's classes: its side, whether it sits on a pill or on the underline, and whether the node is folded. */
export function toggleClassName(data: NodeLookFields): string {
  const classes = ['rf-mind-toggle'];
  classes.push(data.childSide === 'B' ? 'down' : data.childSide === 'L' ? 'left' : 'right');
  if (data.childSide !== 'B') classes.push(data.circular || data.boxed ? 'on-pill' : 'on-underline');
  if (data.collapsed) classes.push('collapsed');
  return classes.join(' ');
}

/** The drop guide of a drop target: its classes and which label it shows; null on every other node. */
export function dropGuideOf(data: NodeLookFields & { side: 1 | -1 }): { className: string; label: 'addChild' | 'addBefore' | 'addAfter' } | null {
  if (data.dragState !== 'dropTarget') return null;
  const mode = data.dropMode ?? 'child';
  const className = mode === 'child' && data.side === -1 ? 'rf-drop-guide left' : 'rf-drop-guide';
  return { className, label: mode === 'child' ? 'addChild' : mode === 'before' ? 'addBefore' : 'addAfter' };
}
