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

/** Lays the tree out in one of the six directions; any other direction lays it out to the right. */
export function layoutMindTree(root: MindNode, direction: string, sizes: NodeSizeMap = NO_SIZES, options: LayoutOptions = {}): MindLayout {
  switch (direction) {
    case 'down':
      return layoutTopDown(root, sizes, options);
    case 'fishbone':
      return layoutFishbone(root, sizes, options);
    case 'radial':
      return layoutRadial(root, sizes, options);
    default:
      return layoutHorizontal(root, direction, sizes, options);
  }
}
