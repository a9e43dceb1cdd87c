// Falling snow: small white discs.
import type { ParticleKind } from './particles';

/** Snowflakes: sixteen per amount step in a 1280 × 800 window. */
export const snow: ParticleKind = {
  base: 16,
  size: [2, 6],
  vy: [18, 55],
  swayAmp: [6, 22],
  colors: ['#ffffff'],
  draw(ctx, flake) {
    ctx.beginPath();
    ctx.arc(0, 0, flake.size / 2, 0, 2 * Math.PI);
    ctx.fill();
  },
};
