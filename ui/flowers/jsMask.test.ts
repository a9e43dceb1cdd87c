// A mask region's JavaScript test, lent to the engine and called per point.
import { describe, expect, it } from 'vitest';
import { ellipse, flora, mask, rect, subtract, type FloraRegion } from './index';

/** A small free garden over the region. */
const garden = (region: FloraRegion, seed = 4) => flora({ width: 200, height: 140, seed, bloomSize: 24, region }).toSVG();

/** The drawing with an elliptic hole, as a test of its own. */
function carved(x: number, y: number): boolean {
  const dx = (x - 100) / 45;
  const dy = (y - 70) / 40;
  return x >= 0 && x <= 200 && y >= 0 && y <= 140 && !(dx * dx + dy * dy <= 1);
}
const inHole = (x: number, y: number) => !carved(x, y) && x >= 0 && x <= 200 && y >= 0 && y <= 140;

describe('a mask region with a JavaScript test', () => {
  it('carves the garden as the same region made of the engine’s shapes, the same for the same seed', () => {
    const shapes = garden(subtract(rect(0, 0, 200, 140), [ellipse(100, 70, 45, 40)]));
    const masked = garden(mask([0, 0, 200, 140], carved));
    expect(masked).toBe(shapes);
    expect(garden(subtract(rect(0, 0, 200, 140), [mask([0, 0, 200, 140], inHole)]))).toBe(shapes);
    expect(masked).not.toBe(garden(rect(0, 0, 200, 140)));
    expect(garden(mask([0, 0, 200, 140], carved))).toBe(masked);
    expect(garden(mask([0, 0, 200, 140], carved), 5)).not.toBe(masked);
  });

  it('fails with the test’s own error, and the engine draws on afterwards', () => {
    const broken = mask([0, 0, 200, 140], () => {
      throw new Error('no map here');
    });
    expect(() => garden(broken)).toThrow(new Error("flora: a mask's test failed: no map here"));
    expect(garden(mask([0, 0, 200, 140], carved))).toBe(garden(mask([0, 0, 200, 140], carved)));
  });
});
