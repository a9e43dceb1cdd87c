// Which end of its label a node's bloom takes in flower mode.
import type { FlowerSide } from './anchors';

/** What the side of a laid-out node depends on. */
export interface SidedNode {
  depth: number;
  /** +1 right of the root, −1 left of it (the horizontal layouts). */
  side: 1 | -1;
  parentId: string | null;
}

/**
 * The bloom's side: above the root's label; in the horizontal layouts at the
 * end facing the parent; in the others at the end facing the parent's centre
 * (`centreX` gives a node's centre x, a missing parent counting as 0).
 */
export function flowerSideOf(direction: string, node: SidedNode, centreX: (id: string) => number | undefined, ownCentreX: number): FlowerSide {
  if (node.depth === 0) return 'top';
  if (direction === 'left' || direction === 'right' || direction === 'side') return node.side > 0 ? 'left' : 'right';
  const parentX = (node.parentId === null ? undefined : centreX(node.parentId)) ?? 0;
  return ownCentreX >= parentX ? 'left' : 'right';
}
