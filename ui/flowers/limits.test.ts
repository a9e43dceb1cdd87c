// Drawings past the engine's bounds are refused with their reason before
// anything grows, in the WebAssembly module as natively.
import { expect, it } from 'vitest';
import { flora, type FloraOptions } from './index';

let deep: unknown = [];
for (let k = 0; k < 5000; k++) deep = [deep];

const oneBloom = { width: 100, height: 100, plant: { blooms: [{ at: [50, 50], radius: 20, facing: 0 }] } };

it.each<[string, FloraOptions, string]>([
  ['a drawing of 20,000 × 20,000', { width: 20000, height: 20000 }, 'flora: width × height must be at most 100000000'],
  ['a side past 20,000', { width: 30000, height: 10 }, 'flora: width and height must be at most 20000'],
  ['a whorl of a million petals', { ...oneBloom, flowers: [{ name: 'm', whorls: [{ count: 1e6 }] }] }, 'flora: a species may have at most 500 petals in all its whorls'],
  ['a bloom size far too small for the drawing', { width: 4000, height: 4000, bloomSize: 2 }, 'flora: bloomSize is too small for the drawing: it would grow more than 5000 blooms'],
  ['options holding a 5,000-deep array', { width: 10, height: 10, exclude: deep as [] }, 'flora: options are nested too deeply'],
])('refuses %s with its reason', (_, options, message) => {
  expect(() => flora(options)).toThrow(new Error(message));
});

it('refuses options nested past the engine’s bound that JavaScript can still write', () => {
  let nested: unknown = [];
  for (let k = 0; k < 300; k++) nested = [nested];
  expect(() => flora({ width: 10, height: 10, exclude: nested as [] })).toThrow(new Error('flora: options are nested too deeply'));
});
