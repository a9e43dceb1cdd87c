import { describe, expect, it } from 'vitest';
import { waveColors, waveLayer, waveShape } from './waves';

describe('wave shape', () => {
  it.each([
    [1, 3, 86, 10.2],
    [2, 3, 102, 12.4],
    [3, 4, 118, 14.6],
    [4, 4, 134, 16.8],
    [5, 5, 150, 19],
    [10, 5, 230, 30],
  ])('amount %i: %i layers, band %d·s, amplitude %d·s', (amount, layers, band, amplitude) => {
    for (const s of [1, 0.4, 2]) {
      const shape = waveShape(amount, s);
      expect(shape.layers).toBe(layers);
      expect(shape.band).toBeCloseTo(band * s);
      expect(shape.amplitude).toBeCloseTo(amplitude * s);
    }
  });
});

describe('wave layers', () => {
  const shape = waveShape(4, 1);
  const H = 800;
  it('the back layer stands highest, the front one 0.3 of the band above the bottom, lower crests in front', () => {
    const layers = [0, 1, 2, 3].map((m) => waveLayer(shape, m, 0, 1, 1, H));
    expect(layers[0]!.baseline).toBeCloseTo(H - 134);
    expect(layers[3]!.baseline).toBeCloseTo(H - 0.3 * 134);
    expect(layers[0]!.amplitude).toBeCloseTo(16.8);
    expect(layers[3]!.amplitude).toBeCloseTo(16.8 * 0.6);
    expect(layers.map((l) => l.wavelength)).toEqual([220, 310, 400, 490]);
    expect(layers.map((l) => l.color)).toEqual([waveColors[0], waveColors[1], waveColors[2], waveColors[0]]);
  });

  it('each layer is fainter at the back and all follow the opacity', () => {
    expect([0, 1, 2, 3].map((m) => waveLayer(shape, m, 0, 1, 0.5, H).alpha)).toEqual([0.14, 0.2, 0.26, 0.32].map((a) => expect.closeTo(a, 10)));
  });

  it('the phase runs with time and speed, each layer at its own pace', () => {
    expect(waveLayer(shape, 0, 0, 1, 1, H).phase).toBe(0);
    expect(waveLayer(shape, 2, 0, 1, 1, H).phase).toBeCloseTo(2.6);
    expect(waveLayer(shape, 2, 10, 0.5, 1, H).phase).toBeCloseTo(10 * 0.5 * 1.1 + 2.6);
  });
});
