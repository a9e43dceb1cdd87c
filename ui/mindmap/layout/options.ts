// Layout options with their defaults filled in.
import type { LayoutOptions } from './types';

export type ResolvedOptions = Required<LayoutOptions>;

const DEFAULTS: ResolvedOptions = { hGap: 60, vGap: 16, circularDepth: 1, fishboneRunPerRise: 0.55 };

/** Every option as given when it is a finite number, else its default. */
export function resolveOptions(options: LayoutOptions | undefined | null): ResolvedOptions {
  const pick = (key: keyof LayoutOptions) => {
    const value = options?.[key];
    return typeof value === 'number' && Number.isFinite(value) ? value : DEFAULTS[key];
  };
  return {
    hGap: pick('hGap'),
    vGap: pick('vGap'),
    circularDepth: pick('circularDepth'),
    fishboneRunPerRise: pick('fishboneRunPerRise'),
  };
}

/** The bones' run per rise for a bone angle in degrees from the spine. */
export function fishboneRunFromAngle(degrees: number): number {
  return 1 / Math.tan((degrees * Math.PI) / 180);
}
