// The garden worker's messages: a request carries the mind map's plan and
// the form wanted, a raster drawn off the page's thread (so the page never
// reads a large SVG) or the SVG itself (where the vector form is needed);
// the reply carries the picture, or null with the error on failure.
import type { FloraOptions } from './art';
import type { Rect } from './mergeTextLines';
import type { Seed } from './random';

/** The parts of the mind map's garden plan the worker uses. */
export interface GardenPlan {
  width: number;
  height: number;
  stems: { line: [number, number][]; widths: [number, number] }[];
  blooms: { at: [number, number]; radius: number; facing: number; flower?: number; variant?: number }[];
  keepOut: Rect[];
  unit: number;
}

/** Drops a raster request still waiting or being drawn: it is answered with no picture as soon as the worker sees this. */
export interface GardenCancel {
  cancel: number;
}

/** A PNG drawn at `raster` pixels per plan unit, or the SVG. */
export type GardenForm = { raster: number } | 'svg';

export interface GardenRequest {
  id: number;
  plan: GardenPlan;
  style: string;
  seed: Seed;
  /** The SVG when absent. */
  form?: GardenForm;
}

/** Where a raster's time went in the worker, ms: growing, handing the scene over, drawing it, encoding the PNG. */
export interface GardenParts {
  grow: number;
  scene: number;
  draw: number;
  encode: number;
}

export interface GardenReply {
  id: number;
  /** The SVG data URL (form "svg"); null for a raster and on failure. */
  url: string | null;
  /** The PNG (raster form). */
  png?: Blob;
  /** A raster's times. */
  parts?: GardenParts;
  /** Cancelled before it was drawn: no picture, and no failure. */
  dropped?: true;
  error?: string;
}

/** The most pixels a garden raster holds (64 MB once decoded). */
export const GARDEN_RASTER_PIXELS = 4096 * 4096;
/** The longest side of a garden raster, px. */
export const GARDEN_RASTER_SIDE = 16_384;

/** The scale a plan's raster is drawn at: `wanted`, lowered until the raster fits the pixel and side limits. */
export function gardenRasterScale(plan: Pick<GardenPlan, 'width' | 'height'>, wanted: number): number {
  const byArea = Math.sqrt(GARDEN_RASTER_PIXELS / (plan.width * plan.height));
  const bySide = GARDEN_RASTER_SIDE / Math.max(plan.width, plan.height);
  return Math.min(wanted, byArea, bySide);
}

/** The `flora` options of a garden: the plan planted, everything else at the defaults. */
export function gardenOptions({ plan, style, seed }: Pick<GardenRequest, 'plan' | 'style' | 'seed'>): FloraOptions {
  return {
    width: plan.width,
    height: plan.height,
    seed,
    style,
    surface: 'transparent',
    plant: { stems: plan.stems, blooms: plan.blooms },
    exclude: plan.keepOut,
    padding: 2,
    bloomSize: plan.unit,
    density: 0.7,
  };
}
