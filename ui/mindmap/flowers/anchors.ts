// Where a node's bloom, underline and free label area lie, and the curve of
// the stem between two blooms, in map coordinates.

/** Where a node's bloom sits: above the label (the root) or at the end of the underline facing the parent. */
export type FlowerSide = 'top' | 'left' | 'right';

export type Point = [x: number, y: number];

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** One laid-out, measured node, rounded to whole pixels. */
export interface GardenNodeBox {
  id: string;
  parentId: string | null;
  /** Left edge. */
  x: number;
  /** Vertical centre. */
  y: number;
  width: number;
  height: number;
  depth: number;
  /** The root child whose branch holds the node; −1 for the root. */
  branchIndex: number;
  flowerSide: FlowerSide;
}

const BLOOM_RADII = [34, 17, 12, 8];
const STEM_HALF_WIDTHS = [4.2, 2.6, 1.7, 1.2];
/** The bloom keeps half of this from the label's end. */
const BLOOM_INSET = 4;
/** The underline runs this far above the node's bottom edge. */
const BASELINE_LIFT = 3;
const CURVE_POINTS = 25;
const MIN_REACH = 24;

/** The bloom radius of a node at `depth`. */
export function bloomRadius(depth: number): number {
  return BLOOM_RADII[Math.min(Math.max(depth, 0), 3)]!;
}

/** Half the width of a stem leaving (or reaching) a node at `depth`. */
export function stemHalfWidth(depth: number): number {
  return STEM_HALF_WIDTHS[Math.min(Math.max(depth, 0), 3)]!;
}

/** The bloom's centre, the underline's far end and the label area the growth keeps free. */
export interface BoxAnchors {
  bloom: Point;
  underlineEnd: Point;
  keepOut: Rect;
}

/** The anchor points of one box. */
export function boxAnchors(box: GardenNodeBox): BoxAnchors {
  const r = bloomRadius(box.depth);
  const top = box.y - box.height / 2;
  const baseline = box.y + box.height / 2 - BASELINE_LIFT;
  const band = 2 * r + BLOOM_INSET;
  const inset = BLOOM_INSET / 2;
  if (box.flowerSide === 'top') {
    const bloom: Point = [box.x + box.width / 2, top + r + inset];
    return { bloom, underlineEnd: bloom, keepOut: { x: box.x, y: top + band, width: box.width, height: box.height - band } };
  }
  const labelBox = { y: top, width: box.width - band, height: box.height - 2 * BASELINE_LIFT };
  if (box.flowerSide === 'left') {
    return { bloom: [box.x + inset + r, baseline], underlineEnd: [box.x + box.width, baseline], keepOut: { x: box.x + band, ...labelBox } };
  }
  return { bloom: [box.x + box.width - inset - r, baseline], underlineEnd: [box.x, baseline], keepOut: { x: box.x, ...labelBox } };
}

/**
 * Where the stems to a box's children begin: the far end of the underline
 * when the children lie mostly beyond it, else the bloom.
 */
export function stemStart(box: GardenNodeBox, anchors: BoxAnchors, children: readonly GardenNodeBox[]): Point {
  if (box.flowerSide === 'top' || children.length === 0) return anchors.bloom;
  const cx = box.x + box.width / 2;
  let dx = 0;
  let dy = 0;
  for (const child of children) {
    dx += child.x + child.width / 2 - cx;
    dy += child.y - box.y;
  }
  const s = box.flowerSide === 'left' ? 1 : -1;
  return Math.abs(dx) >= Math.abs(dy) && Math.sign(dx) === s ? anchors.underlineEnd : anchors.bloom;
}

/**
 * The stem from a parent's stem start to a child's bloom as 25 points of a
 * cubic curve; a stem from a root bloom first swings out by at least `reach`.
 */
export function stemCurve(from: Point, to: Point, fromTop: boolean, reach: number): Point[] {
  const dx = to[0] - from[0];
  const dy = to[1] - from[1];
  const horizontal = Math.abs(dx) >= Math.abs(dy);
  const sx = dx < 0 ? -1 : 1;
  const sy = dy < 0 ? -1 : 1;
  const d = Math.max(MIN_REACH, Math.abs(dx), fromTop ? reach : 0);
  const e = Math.max(MIN_REACH, Math.abs(dy));
  const c1: Point = horizontal ? [from[0] + sx * d * 0.55, from[1]] : fromTop ? [from[0] + sx * d, from[1]] : [from[0], from[1] + sy * e * 0.55];
  const c2: Point = horizontal ? [to[0] - sx * d * 0.5, to[1]] : [to[0], to[1] - sy * e * 0.5];
  const points: Point[] = [];
  for (let k = 0; k < CURVE_POINTS; k++) {
    const t = k / (CURVE_POINTS - 1);
    const u = 1 - t;
    const a = u * u * u;
    const b = 3 * u * u * t;
    const c = 3 * u * t * t;
    const w = t * t * t;
    points.push([a * from[0] + b * c1[0] + c * c2[0] + w * to[0], a * from[1] + b * c1[1] + c * c2[1] + w * to[1]]);
  }
  return points;
}
