// Falling green or autumn leaves, spinning as they sway.
import type { ParticleKind } from './particles';

/** The fills of green leaves, each equally likely. */
export const greenLeafColors = ['#6aa84f', '#86c25a', '#4e8a3a', '#a3c585', '#79b34d', '#5f9e3f'] as const;
/** The fills of autumn leaves, each equally likely. */
export const autumnLeafColors = ['#d35400', '#e67e22', '#c0392b', '#b9770e', '#cf6a1a', '#a93226'] as const;

/** Draws one leaf of length `size` centred on the origin, pointing along the y axis, in the current fill. */
export function drawLeaf(ctx: CanvasRenderingContext2D, size: number): void {
  const n = size / 2;
  ctx.beginPath();
  ctx.moveTo(0, -n);
  ctx.quadraticCurveTo(0.85 * n, 0, 0, n);
  ctx.quadraticCurveTo(-0.85 * n, 0, 0, -n);
  ctx.fill();
  ctx.globalAlpha /= 2;
  ctx.beginPath();
  ctx.moveTo(0, -0.9 * n);
  ctx.lineTo(0, 0.9 * n);
  ctx.lineWidth = Math.max(0.5, size * 0.06);
  ctx.strokeStyle = 'rgba(0,0,0,0.25)';
  ctx.stroke();
  ctx.globalAlpha *= 2;
}

function leafKind(colors: readonly string[]): ParticleKind {
  return {
    base: 5,
    size: [10, 22],
    vy: [20, 55],
    swayAmp: [14, 40],
    vrot: [-1.6, 1.6],
    colors,
    draw(ctx, leaf) {
      ctx.rotate(leaf.rot);
      drawLeaf(ctx, leaf.size);
    },
  };
}

/** Leaves: five per amount step in a 1280 × 800 window, green or autumn coloured. */
export const greenLeaves = leafKind(greenLeafColors);
export const autumnLeaves = leafKind(autumnLeafColors);
