// Rolling waves: a few translucent layers of sine outlines along the bottom
// of the window, each moving at its own pace.
import type { ViewSize } from './particles';

/** The layers' fills, back to front, repeating. */
export const waveColors = ['#2b8ce0', '#3aa0e8', '#5ab4ef'] as const;

/** Horizontal distance between the sampled points of an outline, px. */
const SAMPLE_STEP = 8;

/** The waves' shape for an amount (1..10) and scale factor s. */
export interface WaveShape {
  readonly layers: number;
  /** Height of the band the layers share, px. */
  readonly band: number;
  readonly amplitude: number;
}

/** How many layers, how high a band and how tall the crests are at `amount` and scale factor `scale`. */
export function waveShape(amount: number, scale: number): WaveShape {
  return {
    layers: Math.min(5, Math.max(2, Math.round(amount / 2) + 2)),
    band: (70 + amount * 16) * scale,
    amplitude: (8 + amount * 2.2) * scale,
  };
}

/** One layer's outline at a moment: baseline, phase, wavelength, crest height. */
export interface WaveLayer {
  readonly baseline: number;
  readonly phase: number;
  readonly wavelength: number;
  readonly amplitude: number;
  readonly alpha: number;
  readonly color: string;
}

/** Layer `m` of `shape` at `t` seconds, speed factor `speed`, opacity factor `opacity`, in a window `height` tall. */
export function waveLayer(shape: WaveShape, m: number, t: number, speed: number, opacity: number, height: number): WaveLayer {
  const f = m / Math.max(1, shape.layers - 1);
  return {
    baseline: height - shape.band + f * shape.band * 0.7,
    phase: t * speed * (0.6 + m * 0.25) + m * 1.3,
    wavelength: 220 + m * 90,
    amplitude: shape.amplitude * (1 - f * 0.4),
    alpha: opacity * (0.28 + m * 0.12),
    color: waveColors[m % waveColors.length]!,
  };
}

/** Fills every layer of `shape` at `t` seconds, back to front. */
export function drawWaves(ctx: CanvasRenderingContext2D, shape: WaveShape, t: number, speed: number, opacity: number, view: ViewSize): void {
  const { width: W, height: H } = view;
  for (let m = 0; m < shape.layers; m++) {
    const layer = waveLayer(shape, m, t, speed, opacity, H);
    ctx.beginPath();
    ctx.moveTo(0, H);
    ctx.lineTo(0, layer.baseline);
    for (let x = 0; x <= W; x += SAMPLE_STEP) {
      ctx.lineTo(x, layer.baseline + Math.sin((x / layer.wavelength) * 2 * Math.PI + layer.phase) * layer.amplitude);
    }
    ctx.lineTo(W, H);
    ctx.closePath();
    ctx.globalAlpha = layer.alpha;
    ctx.fillStyle = layer.color;
    ctx.fill();
  }
}
