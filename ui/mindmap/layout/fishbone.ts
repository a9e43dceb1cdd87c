// The fishbone (cause-and-effect) layout: the root is the head at the right,
// a spine runs left from it, the root's children (categories) sit at the ends
// of slanted bones alternately above and below the spine, and their children
// (causes) hang left of the bone on short horizontal ribs, each cause's
// subtree laid out leftwards as a block of its own.
import type { MindNode } from '../../document/types';
import { layoutEdge, layoutNode, sidewaysEdge } from './emit';
import { newPlacement, placeSideways, sidewaysSlots } from './horizontal';
import { resolveOptions } from './options';
import type { LayoutEdge, LayoutNode, LayoutOptions, MindLayout, NodeSizeMap } from './types';
import { NO_SIZES, visibleTree } from './visibleTree';

/** Along the spine: from the head to the first bone, and from one bone's drawing to the next bone. */
const SPINE_GAP = 24;
/** From the spine to the first cause block. */
const FIRST_CAUSE = 46;
/** Between two cause blocks on one bone. */
const CAUSE_GAP = 14;
/** From the last cause block to the category box. */
const CATEGORY_GAP = 26;
/** From a cause's right edge to its bone. */
const RIB = 28;
/** Cause blocks are drawn with every node circular, edges at the nodes' centres. */
const ALL_CIRCULAR = 99;
/** Depth of the causes: each cause block is laid out with its cause as the root. */
const CAUSE_DEPTH = 2;

/** Lays the tree out as a fishbone; nodes come per category: its cause blocks, then the category. */
export function layoutFishbone(root: MindNode, sizes: NodeSizeMap = NO_SIZES, options: LayoutOptions = {}): MindLayout {
  const resolved = resolveOptions(options);
  const runPerRise = resolved.fishboneRunPerRise;
  const causeOptions = { ...resolved, circularDepth: ALL_CIRCULAR };
  const tree = visibleTree(root, sizes);
  const { nodes: treeNodes, parent, depth, end, widths, heights } = tree;
  const slots = sidewaysSlots(tree, causeOptions, CAUSE_DEPTH);
  const placed = newPlacement(tree);
  const { x, y, side } = placed;
  const nodes: LayoutNode[] = [];
  const edges: LayoutEdge[] = [];
  const headLeft = -widths[0]! / 2;
  nodes.push(layoutNode(root, headLeft, 0, 0, null, 1, 'L', -1));

  let base = headLeft - SPINE_GAP;
  for (let category = 1, b = 0; category < end[0]!; category = end[category]!, b++) {
    const categoryNode = treeNodes[category]!;
    const away = b % 2 === 0 ? -1 : 1; // above the spine, then below, in turn
    const bone = (distance: number) => base - distance * runPerRise;
    let leftmost = headLeft;
    let next = FIRST_CAUSE;
    for (let cause = category + 1; cause < end[category]!; cause = end[cause]!) {
      placeSideways(tree, cause, 'left', causeOptions, slots, placed);
      let top = Infinity;
      let bottom = -Infinity;
      for (let j = cause; j < end[cause]!; j++) {
        top = Math.min(top, y[j]! - heights[j]! / 2);
        bottom = Math.max(bottom, y[j]! + heights[j]! / 2);
      }
      const dx = bone(next + y[cause]! - top) - RIB - widths[cause]! - x[cause]!;
      for (let j = cause; j < end[cause]!; j++) {
        const nodeX = x[j]! + dx;
        const childSide = j === cause || side[j]! < 0 ? 'L' : 'R';
        nodes.push(layoutNode(treeNodes[j]!, nodeX, away * (next + y[j]! - top), depth[j]!, treeNodes[parent[j]!]!.id, 1, childSide, b));
        leftmost = Math.min(leftmost, nodeX);
      }
      edges.push(fishboneEdge(layoutEdge(categoryNode.id, treeNodes[cause]!.id, 1, 'L', 'R', b), 'rib', base, runPerRise));
      for (let j = cause + 1; j < end[cause]!; j++) {
        edges.push(sidewaysEdge(treeNodes[parent[j]!]!.id, treeNodes[j]!.id, side[j]! > 0 ? 1 : -1, b));
      }
      next += bottom - top + CAUSE_GAP;
    }
    const near = next + CATEGORY_GAP;
    const categoryX = bone(near) - widths[category]! / 2;
    nodes.push(layoutNode(categoryNode, categoryX, away * (near + heights[category]! / 2), 1, root.id, 1, 'L', b));
    leftmost = Math.min(leftmost, categoryX);
    edges.push(fishboneEdge(layoutEdge(root.id, categoryNode.id, 1, 'L', away < 0 ? 'B' : 'T', -1), 'bone', base, runPerRise));
    base = leftmost - SPINE_GAP; // bones never share a stretch of the spine
  }
  return { nodes, edges };
}

function fishboneEdge(edge: LayoutEdge, kind: 'bone' | 'rib', baseX: number, runPerRise: number): LayoutEdge {
  edge.kind = kind;
  edge.baseX = baseX;
  edge.runPerRise = runPerRise;
  return edge;
}
