// The mind-map layout engine: a tree, node sizes and options in, positioned
// nodes and edges out, for the six directions. Pure and self-contained (it
// imports only types and the direction list), so it runs in any JavaScript
// engine on its own.
import type { MindNode } from '../../document/types';
import { layoutFishbone } from './fishbone';
import { layoutHorizontal } from './horizontal';
import { layoutRadial } from './radial';
import { layoutTopDown } from './topDown';
import type { LayoutOptions, MindLayout, NodeSizeMap } from './types';
import { NO_SIZES } from './visibleTree';

export type { MindDirection } from '../directions';
export { isMindDirection } from '../directions';
export { fishboneRunFromAngle } from './options';
export type { AttachSide, LayoutEdge, LayoutNode, LayoutOptions, MindLayout, NodeSize, NodeSizeMap } from './types';
export { layoutFishbone, layoutHorizontal, layoutRadial, layoutTopDown };

/**
 * Lays the tree out in one of the six directions; any other direction lays it
 * out to the right. Given the layout last made of the same map, its node and
 * edge records that still hold are handed out again.
 */
export function layoutMindTree(
  root: MindNode,
  direction: string,
  sizes: NodeSizeMap = NO_SIZES,
  options: LayoutOptions = {},
  previous?: MindLayout,
): MindLayout {
  switch (direction) {
    case 'down':
      return layoutTopDown(root, sizes, options, previous);
    case 'fishbone':
      return layoutFishbone(root, sizes, options);
    case 'radial':
      return layoutRadial(root, sizes, options, previous);
    default:
      return layoutHorizontal(root, direction, sizes, options, previous);
  }
}
