import { describe, expect, it } from 'vitest';
import { autumnLeaves, greenLeafColors, greenLeaves } from './leaves';
import { makeParticle, particleCount, startParticles, stepParticles, type AmbientParticle, type ParticleKind } from './particles';
import { snow } from './snow';

const kinds = { snow, leaves: greenLeaves };

describe('particle counts', () => {
  it.each([
    ['snow', 1, 1280, 800, 16],
    ['snow', 4, 1280, 800, 64],
    ['snow', 7, 1280, 800, 112],
    ['snow', 10, 1280, 800, 160],
    ['leaves', 1, 1280, 800, 8],
    ['leaves', 4, 1280, 800, 20],
    ['leaves', 7, 1280, 800, 35],
    ['leaves', 10, 1280, 800, 50],
    // The formula gives 1296: the cap holds.
    ['snow', 10, 3840, 2160, 500],
    // The formula gives 1: the floor holds.
    ['leaves', 1, 400, 300, 8],
  ] as const)('%s at amount %i in %i × %i: %i', (kind, amount, width, height, count) => {
    expect(particleCount(kinds[kind], amount, { width, height })).toBe(count);
    expect(startParticles(kinds[kind], amount, { scale: 1, speed: 1 }, { width, height }, Math.random)).toHaveLength(count);
  });
});

describe('a new particle', () => {
  const view = { width: 1000, height: 500 };
  it.each([
    ['lowest draws', () => 0, { x: 0, y: 0, size: 2 * 1.5, vy: 18 * 0.5, swayAmp: 6 * 1.5, swayFreq: 0.1 * 0.5, vrot: 0, alpha: 0.5 }],
    ['middle draws', () => 0.5, { x: 500, y: 250, size: 4 * 1.5, vy: 36.5 * 0.5, swayAmp: 14 * 1.5, swayFreq: 0.3 * 0.5, vrot: 0, alpha: 0.75 }],
  ])('snow, %s, at scale 1.5 and speed 0.5, spread over the window', (_name, random, expected) => {
    const flake = makeParticle(snow, { scale: 1.5, speed: 0.5 }, view, true, random);
    const close = Object.fromEntries(Object.entries(expected).map(([field, value]) => [field, expect.closeTo(value, 10)]));
    expect(flake).toMatchObject(close);
    expect(flake.color).toBe('#ffffff');
  });

  it.each([
    [0, -100],
    [0.5, -50],
  ])('created anew with a draw of %d, it starts above the top edge at %d', (draw, y) => {
    expect(makeParticle(snow, { scale: 1, speed: 1 }, view, false, () => draw).y).toBeCloseTo(y);
  });

  it('leaves spin both ways within 1.6 rad/s times the speed, and take every colour of their table', () => {
    const draws = [0, 0.999];
    const spins = draws.map((d) => makeParticle(greenLeaves, { scale: 1, speed: 2 }, view, true, () => d).vrot);
    expect(spins[0]).toBeCloseTo(-3.2);
    expect(spins[1]).toBeCloseTo(3.2, 1);
    const colours = greenLeafColors.map((_, i) => makeParticle(greenLeaves, { scale: 1, speed: 1 }, view, true, () => (i + 0.5) / greenLeafColors.length).color);
    expect(colours).toEqual([...greenLeafColors]);
    expect(makeParticle(autumnLeaves, { scale: 1, speed: 1 }, view, true, () => 0).color).toBe('#d35400');
  });
});

describe('a frame of particles', () => {
  const view = { width: 400, height: 300 };
  const particle = (over: Partial<AmbientParticle>): AmbientParticle => ({
    x: 100,
    y: 100,
    size: 10,
    vy: 40,
    swayAmp: 20,
    swayFreq: 0.25,
    swayPhase: 0,
    rot: 0,
    vrot: 1,
    alpha: 1,
    color: '#fff',
    ...over,
  });
  const step = (list: AmbientParticle[], dt: number, kind: ParticleKind = greenLeaves) => {
    const shown: Array<[number, number]> = [];
    stepParticles(list, dt, kind, { scale: 1, speed: 1 }, view, () => 0.5, (p, x) => shown.push([x, p.y]));
    return shown;
  };

  it('falls, sways and turns by the time step', () => {
    const list = [particle({})];
    const shown = step(list, 1);
    expect(list[0]).toMatchObject({ y: 140, swayPhase: Math.PI / 2, rot: 1 });
    expect(shown).toEqual([[120, 140]]);
  });

  it('replaces a particle below the window in its place with one above the top edge, not drawn this frame', () => {
    const list = [particle({ y: 100 }), particle({ y: 305 }), particle({ y: 200 })];
    const shown = step(list, 0.5);
    expect(shown.map(([, y]) => y)).toEqual([120, 220]);
    expect(list).toHaveLength(3);
    expect(list[1]!.y).toBeLessThan(0);
    expect(list[1]!.y).toBeGreaterThanOrEqual(-60);
  });

  it('keeps a particle whose top is still inside the window', () => {
    const list = [particle({ y: 305, vy: 0, size: 10 })];
    expect(step(list, 0)).toHaveLength(1);
  });
});
