// The mind-map layout engine: a tree, node sizes and options in, positioned
// nodes and edges out, for the six directions. Pure and self-contained (it
// imports only types and the direction list), so it runs in any JavaScript
// engine on its own.
import type { MindNode } from '../../document/types';
import { emitLayoutSteps, stepsToEnd, type EdgeStyle } from './emit';
import { layoutFishbone } from './fishbone';
import { layoutHorizontal, placeHorizontal } from './horizontal';
import { resolveOptions } from './options';
import { layoutRadial, placeRadial } from './radial';
import { layoutTopDown, placeTopDown } from './topDown';
import type { LayoutOptions, MindLayout, NodeSizeMap } from './types';
import { NO_SIZES, visibleTree } from './visibleTree';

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
  return stepsToEnd(layoutMindTreeSteps(root, direction, sizes, options, previous));
}

/**
 * `layoutMindTree` in steps a caller can pause between (each yield gives the
 * share done, 0 to 1): the shown tree, the places, then the records a few
 * thousand at a time. The tree must not change until the steps end.
 */
export function* layoutMindTreeSteps(
  root: MindNode,
  direction: string,
  sizes: NodeSizeMap = NO_SIZES,
  options: LayoutOptions = {},
  previous?: MindLayout,
): Generator<number, MindLayout> {
  if (direction === 'fishbone') return layoutFishbone(root, sizes, options);
  const tree = visibleTree(root, sizes);
  yield 0.3;
  const resolved = resolveOptions(options);
  let placed: { x: Float64Array; y: Float64Array; side: Int8Array | null };
  let style: EdgeStyle;
  if (direction === 'down') {
    placed = { ...placeTopDown(tree, resolved), side: null };
    style = 'down';
  } else if (direction === 'radial') {
    placed = placeRadial(tree, resolved);
    style = 'centre';
  } else {
    placed = placeHorizontal(tree, direction, resolved);
    style = 'sideways';
  }
  yield 0.5;
  const emitting = emitLayoutSteps(tree, placed.x, placed.y, placed.side, style, previous);
  for (;;) {
    const step = emitting.next();
    if (step.done) return step.value;
    yield 0.5 + step.value / 2;
  }
}
