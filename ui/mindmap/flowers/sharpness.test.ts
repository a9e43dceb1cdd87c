import { describe, expect, it } from 'vitest';
import { gardenScaleFor, screenPixelsPerUnit, sharperGardenScale } from './sharpness';

const small = { width: 1000, height: 800 };
// 16,000 × 8,000: at most 0.3620… pixels per unit fit the raster limits.
const large = { width: 16_000, height: 8_000 };

describe('the garden raster\'s sharpness', () => {
  it.each([
    [small, 1, 1],
    [small, 0.3, 0.5],
    [small, 0.01, 1 / 16],
    [small, 3, 4],
    [large, 0.2, 0.25],
    [large, 1, Math.sqrt((4096 * 4096) / (16_000 * 8_000))],
  ])('a plan of %o seen at %s pixels per unit is drawn at %s', (plan, pixels, scale) => {
    expect(gardenScaleFor(plan, pixels)).toBeCloseTo(scale, 9);
  });

  it.each([
    [small, 0.5, 1, null],
    [small, 0.5, 1.01, 2],
    [small, 0.25, 3, 4],
    [large, 0.25, 0.51, gardenScaleFor(large, 1)],
    [large, gardenScaleFor(large, 1), 4, null],
  ])('a plan of %o drawn at %s and seen at %s is drawn again at %s', (plan, drawn, pixels, sharper) => {
    expect(sharperGardenScale(plan, drawn, pixels)).toBe(sharper);
  });

  it('counts a display\'s pixel ratio up to 2', () => {
    expect([screenPixelsPerUnit(0.5, 1), screenPixelsPerUnit(0.5, 2), screenPixelsPerUnit(0.5, 3), screenPixelsPerUnit(0.5, 0)]).toEqual([0.5, 1, 1, 0.5]);
  });
});
