import { describe, expect, it } from 'vitest';
import {
  confettiBurst,
  fireworksBurst,
  makeParticle,
  particleStays,
  ringRadius,
  rippleRings,
  stepParticle,
  stepRing,
  type BurstOptions,
  type RippleRing,
} from './celebrationPhysics';

/** Frames a particle of the burst lives for a fixed draw `r`, with nothing else ending it. */
function particleFrames(options: BurstOptions, r: number): number {
  const p = makeParticle(0, 0, options, () => r);
  let frames = 0;
  while (p.life > 0) {
    stepParticle(p);
    frames += 1;
  }
  return frames;
}

function ringFrames(decay: number): number {
  const ring: RippleRing = { x: 0, y: 0, maxRadius: 48, color: '#000', life: 1, decay };
  let frames = 0;
  while (ring.life > 0) {
    stepRing(ring);
    frames += 1;
  }
  return frames;
}

describe('celebration lifetimes in frames', () => {
  it.each([
    ['confetti, slowest decay', confettiBurst, 0, 84],
    ['confetti, fastest decay', confettiBurst, 0.999999, 36],
    ['fireworks, slowest decay', fireworksBurst, 0, 139],
    ['fireworks, fastest decay', fireworksBurst, 0.999999, 60],
  ])('%s: %i frames', (_name, options, r, frames) => {
    expect(particleFrames(options, r)).toBe(frames);
  });

  it.each([
    ['outer ring', rippleRings[0]!.decay, 23],
    ['inner ring', rippleRings[1]!.decay, 17],
  ])('%s: %i frames', (_name, decay, frames) => {
    expect(ringFrames(decay)).toBe(frames);
  });
});

describe('particles', () => {
  it('are born at the point with the burst speed, lift and size', () => {
    // r = 0.25: a quarter turn, so the speed points straight down before the lift.
    const p = makeParticle(100, 50, confettiBurst, () => 0.25);
    expect(p.x).toBe(100);
    expect(p.y).toBe(50);
    expect(p.vx).toBeCloseTo(0, 12);
    expect(p.vy).toBeCloseTo(2 + 0.25 * 4 - 2, 12);
    expect(p.size).toBe(5);
    expect(p.color).toBe('#16a34a');
    expect(p.life).toBe(1);
  });

  it('fall under gravity and slow under drag, one step per frame', () => {
    const p = makeParticle(0, 0, { count: 1, minSpeed: 0, maxSpeed: 0, lift: 0, decay: 0.02 }, () => 0);
    stepParticle(p);
    expect(p.vy).toBeCloseTo(0.18 * 0.985, 12);
    expect(p.y).toBeCloseTo(0.18 * 0.985, 12);
    stepParticle(p);
    expect(p.vy).toBeCloseTo((0.18 * 0.985 + 0.18) * 0.985, 12);
  });

  it.each([
    ['alive and in the window', 0.5, 700, true],
    ['alive, 39 px below the window', 0.5, 839, true],
    ['alive, 40 px below the window', 0.5, 840, false],
    ['spent', 0, 100, false],
  ])('%s: kept %s', (_name, life, y, kept) => {
    const p = { ...makeParticle(0, y, confettiBurst, () => 0.5), life };
    expect(particleStays(p, 800)).toBe(kept);
  });

  it('rings grow fast first and reach their radius as they fade', () => {
    const ring: RippleRing = { x: 0, y: 0, maxRadius: 48, color: '#000', life: 1, decay: 0.5 };
    expect(ringRadius(ring)).toBe(0);
    stepRing(ring);
    expect(ringRadius(ring)).toBe(36);
    stepRing(ring);
    expect(ringRadius(ring)).toBe(48);
  });
});
