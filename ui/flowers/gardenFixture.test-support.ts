// Gardens shared by the flower tests: one request compared across Node,
// browsers, their workers and the native command line, and a small planted
// garden whose growth shows every kind of frame piece.
import { fileURLToPath } from 'node:url';
import type { FloraOptions } from './art';
import type { GardenRequest } from './gardenProtocol';

export const gardenFixture: Omit<GardenRequest, 'id'> = {
  style: 'minhwa',
  seed: 'same bytes',
  plan: {
    width: 480,
    height: 320,
    stems: [
      { line: [[80, 300], [96, 240], [120, 180], [150, 130]], widths: [3, 1.2] },
      { line: [[360, 300], [340, 230], [330, 170], [336, 110]], widths: [2.6, 1] },
    ],
    blooms: [
      { at: [150, 130], radius: 26, facing: -1.2, flower: 0, variant: 1 },
      { at: [336, 110], radius: 22, facing: -1.7, flower: 5, variant: 2 },
      { at: [240, 220], radius: 18, facing: 0.4 },
    ],
    keepOut: [{ x: 190, y: 40, width: 100, height: 36 }],
    unit: 24,
  },
};

/** One planted stem and bloom on a small band: its growth frames hold growing stems, scaled openings and finished copies. */
export const smallGarden: FloraOptions = {
  width: 80,
  height: 60,
  seed: 3,
  style: 'tovrel',
  density: 0,
  plant: { stems: [{ line: [[40, 58], [42, 40], [40, 24]], widths: [2, 1] }], blooms: [{ at: [40, 24], radius: 12, facing: -1.5 }] },
};

/** The native command line, built by `make native`. */
export const nativeFloraCli = fileURLToPath(new URL('../../build/native/engine/quillora-flora', import.meta.url));
