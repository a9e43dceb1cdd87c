// The radial layout: every node's children fan out around it, the root's all
// the way round. Each node's cluster (its centre and all its shown
// descendants' centres) is computed bottom-up in the node's own frame, +x
// pointing away from its parent; a parent turns and moves each child's
// cluster into its own frame in place, as one range of the pre-order arrays.
import type { MindNode } from '../../document/types';
import { emitLayout } from './emit';
import { resolveOptions, type ResolvedOptions } from './options';
import type { LayoutOptions, MindLayout, NodeSizeMap } from './types';
import { NO_SIZES, visibleTree, type VisibleTree } from './visibleTree';

/** Fan of the children around a node other than the root. */
const CHILD_FAN = 1.15 * Math.PI;
/** Children that do not fit their fan move out: every distance grows by 1.06 per step, for at most 200 steps. */
const MAX_WIDENING = 200;
const WIDENING = new Float64Array(MAX_WIDENING + 1);
WIDENING[0] = 1;
for (let k = 1; k <= MAX_WIDENING; k++) WIDENING[k] = WIDENING[k - 1]! * 1.06;

/** Lays the tree out radially around the root, whose centre is (0, 0); records of `previous` that still hold are kept. */
export function layoutRadial(root: MindNode, sizes: NodeSizeMap = NO_SIZES, options: LayoutOptions = {}, previous?: MindLayout): MindLayout {
  const tree = visibleTree(root, sizes);
  const { x, y, side } = placeRadial(tree, resolveOptions(options));
  return emitLayout(tree, x, y, side, 'centre', previous);
}

/** The places of a radial layout: each node's left edge, vertical centre and side of its parent. */
export function placeRadial(tree: VisibleTree, options: ResolvedOptions): { x: Float64Array; y: Float64Array; side: Int8Array } {
  const { parent, end, widths, heights } = tree;
  const { hGap, vGap } = options;
  const gap = Math.max(12, hGap * 0.5);
  const halfSpread = vGap / 2;
  const n = end.length;
  const rho = new Float64Array(n);
  for (let i = 0; i < n; i++) rho[i] = Math.max(widths[i]!, heights[i]!) / 2;
  const px = new Float64Array(n);
  const py = new Float64Array(n);
  const cx = new Float64Array(n);
  const radius = new Float64Array(n);
  const baseDistance: number[] = [];
  const distance: number[] = [];
  const angle: number[] = [];
  // The angle a child's enclosing circle (plus half the spread) needs, seen from its parent's centre.
  const needed = (c: number, d: number) => {
    const q = (radius[c]! + halfSpread) / Math.max(d + cx[c]!, 0.000001);
    return q >= 1 ? Math.PI : 2 * Math.asin(q);
  };
  // Node i's children after `steps` widening steps: their distances, angles and the angles' sum.
  const widen = (i: number, steps: number) => {
    let total = 0;
    for (let c = i + 1, k = 0; c < end[i]!; c = end[c]!, k++) {
      distance[k] = baseDistance[k]! * WIDENING[steps]!;
      angle[k] = needed(c, distance[k]!);
      total += angle[k]!;
    }
    return total;
  };

  for (let i = n - 1; i >= 0; i--) {
    if (end[i] === i + 1) {
      radius[i] = rho[i]!;
      continue;
    }
    const fan = i === 0 ? 2 * Math.PI : CHILD_FAN;
    let count = 0;
    for (let c = i + 1; c < end[i]!; c = end[c]!, count++) baseDistance[count] = rho[i]! + gap + radius[c]! - cx[c]!;
    // The fewest widening steps after which the children fit the fan (the sum only shrinks as they move out).
    let total = widen(i, 0);
    if (total > fan) {
      let tooFew = 0;
      let enough = MAX_WIDENING;
      if (widen(i, enough) <= fan) {
        while (enough - tooFew > 1) {
          const mid = (tooFew + enough) >> 1;
          if (widen(i, mid) > fan) tooFew = mid;
          else enough = mid;
        }
      }
      total = widen(i, enough);
    }
    const extra = i === 0 ? (fan - total) / count : 0;
    // The root's first child points straight up; elsewhere the children fan symmetrically about +x.
    let start = i === 0 ? -Math.PI / 2 - (angle[0]! + extra) / 2 : -total / 2;
    // Turn and move each child's cluster into this frame, noting the x-extent of all circles on the way.
    let least = -rho[i]!;
    let greatest = rho[i]!;
    for (let c = i + 1, k = 0; c < end[i]!; c = end[c]!, k++) {
      const sector = angle[k]! + extra;
      const theta = start + sector / 2;
      start += sector;
      const cos = Math.cos(theta);
      const sin = Math.sin(theta);
      const dx = distance[k]! * cos;
      const dy = distance[k]! * sin;
      for (let j = c; j < end[c]!; j++) {
        const x = px[j]!;
        const y = py[j]!;
        const turned = x * cos - y * sin + dx;
        px[j] = turned;
        py[j] = x * sin + y * cos + dy;
        if (turned - rho[j]! < least) least = turned - rho[j]!;
        if (turned + rho[j]! > greatest) greatest = turned + rho[j]!;
      }
    }
    // The cluster's centre: the middle of that extent (the root stays at its own centre).
    if (i > 0) cx[i] = (least + greatest) / 2;
    let r = rho[i]!;
    for (let j = i; j < end[i]!; j++) {
      const ox = px[j]! - cx[i]!;
      const oy = py[j]!;
      r = Math.max(r, Math.sqrt(ox * ox + oy * oy) + rho[j]!);
    }
    radius[i] = r;
  }

  const x = new Float64Array(n);
  const side = new Int8Array(n);
  side[0] = 1;
  for (let i = 0; i < n; i++) {
    x[i] = px[i]! - widths[i]! / 2;
    if (i > 0) side[i] = px[i]! >= px[parent[i]!]! ? 1 : -1;
  }
  return { x, y: py, side };
}
