// The fishbone (cause-and-effect) layout: the root is the head at the right,
// a spine runs left from it, the root's children (categories) sit at the ends
// of slanted bones alternately above and below the spine, and their children
// (causes) hang left of the bone on short horizontal ribs, each cause's
// subtree laid out leftwards as a block of its own.
import type { MindNode } from '../../document/types';
import { layoutEdge, layoutNode, sidewaysEdge } from './emit';
import { placeSideways } from './horizontal';
import { resolveOptions } from './options';
import type { LayoutEdge, LayoutNode, LayoutOptions, MindLayout, NodeSizeMap } from './types';
import { NO_SIZES, heightOf, visibleChildren, visibleTree, widthOf } from './visibleTree';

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

/** Lays the tree out as a fishbone; nodes come per category: its cause blocks, then the category. */
export function layoutFishbone(root: MindNode, sizes: NodeSizeMap = NO_SIZES, options: LayoutOptions = {}): MindLayout {
  const resolved = resolveOptions(options);
  const runPerRise = resolved.fishboneRunPerRise;
  const causeOptions = { ...resolved, circularDepth: ALL_CIRCULAR };
  const nodes: LayoutNode[] = [];
  const edges: LayoutEdge[] = [];
  const headLeft = -widthOf(sizes.get(root.id)) / 2;
  nodes.push(layoutNode(root, headLeft, 0, 0, null, 1, 'L', -1));

  const categories = visibleChildren(root);
  let base = headLeft - SPINE_GAP;
  for (let b = 0; b < categories.length; b++) {
    const category = categories[b]!;
    const away = b % 2 === 0 ? -1 : 1; // above the spine, then below, in turn
    const bone = (distance: number) => base - distance * runPerRise;
    let leftmost = headLeft;
    let next = FIRST_CAUSE;
    for (const cause of visibleChildren(category)) {
      const block = visibleTree(cause, sizes);
      const { x, y, side } = placeSideways(block, 'left', causeOptions);
      const { nodes: blockNodes, parent, depth, heights, widths } = block;
      let top = Infinity;
      let bottom = -Infinity;
      for (let j = 0; j < blockNodes.length; j++) {
        top = Math.min(top, y[j]! - heights[j]! / 2);
        bottom = Math.max(bottom, y[j]! + heights[j]! / 2);
      }
      const dx = bone(next + y[0]! - top) - RIB - widths[0]! - x[0]!;
      for (let j = 0; j < blockNodes.length; j++) {
        const nodeX = x[j]! + dx;
        const parentId = j === 0 ? category.id : blockNodes[parent[j]!]!.id;
        const childSide = j === 0 || side[j]! < 0 ? 'L' : 'R';
        nodes.push(layoutNode(blockNodes[j]!, nodeX, away * (next + y[j]! - top), depth[j]! + 2, parentId, 1, childSide, b));
        leftmost = Math.min(leftmost, nodeX);
      }
      edges.push(fishboneEdge(layoutEdge(category.id, cause.id, 1, 'L', 'R', b), 'rib', base, runPerRise));
      for (let j = 1; j < blockNodes.length; j++) {
        edges.push(sidewaysEdge(blockNodes[parent[j]!]!.id, blockNodes[j]!.id, side[j]! > 0 ? 1 : -1, b));
      }
      next += bottom - top + CAUSE_GAP;
    }
    const near = next + CATEGORY_GAP;
    const box = sizes.get(category.id);
    const categoryX = bone(near) - widthOf(box) / 2;
    nodes.push(layoutNode(category, categoryX, away * (near + heightOf(box) / 2), 1, root.id, 1, 'L', b));
    leftmost = Math.min(leftmost, categoryX);
    edges.push(fishboneEdge(layoutEdge(root.id, category.id, 1, 'L', away < 0 ? 'B' : 'T', -1), 'bone', base, runPerRise));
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
