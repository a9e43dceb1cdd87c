// How sharp the garden's raster is drawn: at the screen pixels a map unit
// takes, rounded up to a power of two, and drawn again sharper once the view
// shows more than twice the pixels the raster holds.
import { gardenRasterScale, type GardenPlan } from '../../flowers/gardenProtocol';

/** Rasters are never drawn coarser than this many pixels per map unit. */
const COARSEST = 1 / 16;

/** Screen pixels per map unit at `zoom`, with the display's pixel ratio (at most 2). */
export function screenPixelsPerUnit(zoom: number, pixelRatio: number): number {
  return zoom * Math.min(2, pixelRatio || 1);
}

/** The raster scale for a view showing `pixelsPerUnit`: the next power of two at or above, within the raster limits. */
export function gardenScaleFor(plan: Pick<GardenPlan, 'width' | 'height'>, pixelsPerUnit: number): number {
  const step = 2 ** Math.ceil(Math.log2(Math.max(COARSEST, pixelsPerUnit)));
  return gardenRasterScale(plan, step);
}

/** The scale to draw a raster made at `drawn` again at, once the view shows more than twice its pixels; null while it needs none or none sharper fits. */
export function sharperGardenScale(plan: Pick<GardenPlan, 'width' | 'height'>, drawn: number, pixelsPerUnit: number): number | null {
  if (!(pixelsPerUnit > 2 * drawn)) return null;
  const next = gardenScaleFor(plan, pixelsPerUnit);
  return next > drawn ? next : null;
}
