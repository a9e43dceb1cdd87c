// The garden plan of a flower-mode map: one bloom per measured node, a stem
// from each parent to each child and along each underline, and the labels
// kept free of growth, in the coordinates of the garden image.
import type { GardenPlan } from '../../flowers/gardenProtocol';
import { bloomRadius, boxAnchors, stemCurve, stemHalfWidth, stemStart, type GardenNodeBox, type Point, type Rect } from './anchors';

/** A garden plan and where its top-left corner lies on the map. */
export interface MindGardenPlan extends GardenPlan {
  origin: [x: number, y: number];
}

/** Room left around the nodes, so blooms and leaves at the edge are not cut. */
const MARGIN = 2.5 * 34;
/** The engine's bloom size unit. */
const UNIT = 2 * 17;
/** How far a label's free area reaches beyond its box. */
const KEEP_OUT_GROWTH = 3;
/** A root's stems swing out this far per pixel of its width before bending to the child. */
const ROOT_REACH_FACTOR = 1.3;
const FACING = { top: -Math.PI / 2, left: -0.35, right: Math.PI + 0.35 } as const;

/**
 * The largest garden the map asks the worker for: more blooms, a longer side
 * or a larger area, and the map shows none. These are the flower engine's
 * own bounds for a drawing and its keep-out rectangles (one per node); the
 * worker's time grows with every bloom planted and with the area, about
 * 3 s for the largest garden.
 */
export const GARDEN_LIMITS = { blooms: 1000, side: 20_000, area: 100_000_000 } as const;

/** True for a plan beyond `GARDEN_LIMITS`, which is never sent to the worker. */
export function gardenPlanTooLarge(plan: GardenPlan): boolean {
  return (
    plan.blooms.length > GARDEN_LIMITS.blooms ||
    plan.width > GARDEN_LIMITS.side ||
    plan.height > GARDEN_LIMITS.side ||
    plan.width * plan.height > GARDEN_LIMITS.area
  );
}

/** The garden for the measured boxes; null without boxes. A box whose parent has no box gets no stems. */
export function buildGardenPlan(boxes: readonly GardenNodeBox[]): MindGardenPlan | null {
  if (boxes.length === 0) return null;
  const byId = new Map(boxes.map((box) => [box.id, box]));
  const children = new Map<string, GardenNodeBox[]>();
  for (const box of boxes) {
    if (box.parentId === null || !byId.has(box.parentId)) continue;
    const list = children.get(box.parentId);
    if (list) list.push(box);
    else children.set(box.parentId, [box]);
  }
  const anchors = new Map(boxes.map((box) => [box.id, boxAnchors(box)]));
  const starts = new Map(boxes.map((box) => [box.id, stemStart(box, anchors.get(box.id)!, children.get(box.id) ?? [])]));

  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const box of boxes) {
    minX = Math.min(minX, box.x);
    minY = Math.min(minY, box.y - box.height / 2);
    maxX = Math.max(maxX, box.x + box.width);
    maxY = Math.max(maxY, box.y + box.height / 2);
  }
  const ox = Math.floor(minX - MARGIN);
  const oy = Math.floor(minY - MARGIN);
  const shift = ([x, y]: Point): Point => [x - ox, y - oy];
  const shiftRect = (rect: Rect): Rect => ({ ...rect, x: rect.x - ox, y: rect.y - oy });

  const plan: MindGardenPlan = {
    origin: [ox, oy],
    width: Math.ceil(maxX - minX + 2 * MARGIN),
    height: Math.ceil(maxY - minY + 2 * MARGIN),
    stems: [],
    blooms: [],
    keepOut: [],
    unit: UNIT,
  };
  for (const box of boxes) {
    const own = anchors.get(box.id)!;
    const r = bloomRadius(box.depth);
    const kind = box.depth === 0 ? 0 : box.branchIndex + 1;
    plan.blooms.push({ at: shift(own.bloom), radius: r, facing: FACING[box.flowerSide], flower: kind, variant: kind });
    const k = own.keepOut;
    plan.keepOut.push(
      shiftRect({ x: k.x - KEEP_OUT_GROWTH, y: k.y - KEEP_OUT_GROWTH, width: k.width + 2 * KEEP_OUT_GROWTH, height: k.height + 2 * KEEP_OUT_GROWTH }),
    );
    const parent = box.parentId === null ? undefined : byId.get(box.parentId);
    if (!parent) continue;
    const parentTop = parent.flowerSide === 'top';
    const reach = parentTop ? parent.width * ROOT_REACH_FACTOR + 2 * r : 0;
    plan.stems.push({
      line: stemCurve(starts.get(parent.id)!, own.bloom, parentTop, reach).map(shift),
      widths: [stemHalfWidth(parent.depth), stemHalfWidth(box.depth)],
    });
    const start = starts.get(box.id)!;
    const endsAtStems = (children.get(box.id)?.length ?? 0) > 0 && Math.hypot(start[0] - own.underlineEnd[0], start[1] - own.underlineEnd[1]) <= 1;
    const half = stemHalfWidth(box.depth);
    const middle: Point = [(own.bloom[0] + own.underlineEnd[0]) / 2, own.bloom[1]];
    plan.stems.push({ line: [own.bloom, middle, own.underlineEnd].map(shift), widths: [half, half * (endsAtStems ? 0.8 : 0.15)] });
  }
  return plan;
}
