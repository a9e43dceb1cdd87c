// The records a layout takes and gives: node sizes and options in, positioned
// nodes and edges out. Coordinates are CSS pixels, y growing downwards; a
// node's `x` is its box's left edge and its `y` the box's vertical centre.
import type { MindNode, NodeMetadata } from '../../document/types';

/** A measured node box in pixels. */
export interface NodeSize {
  width: number;
  height: number;
}

/** Measured boxes by node id; a node without a usable entry counts as 120 × 38. */
export type NodeSizeMap = ReadonlyMap<string, NodeSize>;

/** Spacing and shape options; every field falls back to its default when absent. */
export interface LayoutOptions {
  /** Gap between a node and its children (60): horizontal in the side layouts, vertical top-down. */
  hGap?: number;
  /** Spacing added to every node's height (side layouts) or width (top-down) (16). */
  vGap?: number;
  /** Nodes at depth d are drawn circular when d + 1 ≤ this (1: the root only). */
  circularDepth?: number;
  /** Fishbone: the bones' horizontal run per unit of distance from the spine (0.55). */
  fishboneRunPerRise?: number;
}

/** Where an edge leaves or enters a box: left, right, top, bottom or centre. */
export type AttachSide = 'L' | 'R' | 'T' | 'B' | 'C';

/** One shown node with its position. */
export interface LayoutNode {
  id: string;
  /** The box's left edge. */
  x: number;
  /** The box's vertical centre. */
  y: number;
  depth: number;
  /** The tree node itself. */
  obj: MindNode;
  meta?: NodeMetadata;
  parentId: string | null;
  /** The node has children, shown or not. */
  hasChildren: boolean;
  /** The node has children and its `expanded` is exactly false. */
  collapsed: boolean;
  /** +1 when the node lies right of its parent, −1 when left of it. */
  side: 1 | -1;
  /** The side where the node's children and its fold toggle sit. */
  childSide: 'L' | 'R' | 'B';
  /** Position among the root's children of the branch holding the node; −1 for the root. */
  branchIndex: number;
}

/** One edge from a parent to a shown child. */
export interface LayoutEdge {
  /** Parent id, "->", child id. */
  id: string;
  source: string;
  target: string;
  side: 1 | -1;
  sourceSide: AttachSide;
  targetSide: AttachSide;
  branchIndex: number;
  /** Fishbone only: head to category ("bone") or category to cause ("rib"). */
  kind?: 'bone' | 'rib';
  /** Fishbone only: where the category's bone leaves the spine (y = 0). */
  baseX?: number;
  /** Fishbone only: the bone's horizontal run per unit of distance from the spine. */
  runPerRise?: number;
}

/** A laid-out tree: nodes before their children, and one edge per non-root node. */
export interface MindLayout {
  nodes: LayoutNode[];
  edges: LayoutEdge[];
}
