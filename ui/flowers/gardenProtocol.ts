// The garden worker's messages: a request carries the mind map's plan, the
// reply the drawing as an SVG data URL (null with the error on failure).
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

export interface GardenRequest {
  id: number;
  plan: GardenPlan;
  style: string;
  seed: Seed;
}

export interface GardenReply {
  id: number;
  url: string | null;
  error?: string;
}

/** The `flora` options of a garden: the plan planted, everything else at the defaults. */
export function gardenOptions({ plan, style, seed }: Omit<GardenRequest, 'id'>): FloraOptions {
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
