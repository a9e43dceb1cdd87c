// The animation loop of the canvas effects (snow, leaves, waves): one canvas
// over the whole window, cleared and redrawn every frame, refitted and
// refilled when the window is resized.
import { frameStep } from './frameClock';
import { autumnLeaves, greenLeaves } from './leaves';
import { startParticles, stepParticles, type AmbientParticle, type ParticleFactors, type ParticleKind, type Random, type ViewSize } from './particles';
import { snow } from './snow';
import { drawWaves, waveShape } from './waves';

/** The effects drawn on the canvas. */
export type CanvasEffect = 'snow' | 'leaves-green' | 'leaves-autumn' | 'waves';

const particleKinds: Readonly<Record<Exclude<CanvasEffect, 'waves'>, ParticleKind>> = {
  snow,
  'leaves-green': greenLeaves,
  'leaves-autumn': autumnLeaves,
};

/** True for an effect this loop draws. */
export function isCanvasEffect(effect: string): effect is CanvasEffect {
  return effect === 'waves' || effect in particleKinds;
}

/** The raw effect settings: amount 1..10, speed, scale and opacity in percent. */
export interface EffectParams {
  readonly amount: number;
  readonly speed: number;
  readonly scale: number;
  readonly opacity: number;
}

/** What the loop needs of the window; tests pass their own. */
export interface FrameHost {
  /** The inner size in CSS pixels and the device pixel ratio (0 or absent where not given). */
  view(): ViewSize & { readonly ratio?: number };
  now(): number;
  requestFrame(callback: (time: number) => void): number;
  cancelFrame(handle: number): void;
  /** Calls `callback` on every resize until the returned function is called. */
  onResize(callback: () => void): () => void;
  random: Random;
}

/** The page's own window. */
export const windowFrameHost: FrameHost = {
  view: () => ({ width: window.innerWidth, height: window.innerHeight, ratio: window.devicePixelRatio }),
  now: () => performance.now(),
  requestFrame: (callback) => window.requestAnimationFrame(callback),
  cancelFrame: (handle) => window.cancelAnimationFrame(handle),
  onResize(callback) {
    window.addEventListener('resize', callback);
    return () => window.removeEventListener('resize', callback);
  },
  random: Math.random,
};

/** What a running effect shows, for automation: its particles or its wave layers. */
export interface AmbientReadout {
  readonly effect: CanvasEffect;
  readonly particles: number;
  readonly waveLayers: number;
}

let shown: (() => AmbientReadout) | null = null;

/** What the window's canvas effect shows now; null while none runs. */
export function ambientReadout(): AmbientReadout | null {
  return shown?.() ?? null;
}

/**
 * Starts `effect` on `canvas` and returns the function that stops it. Without
 * a 2-D context nothing runs.
 */
export function startAmbientEffect(canvas: HTMLCanvasElement, effect: CanvasEffect, params: EffectParams, host: FrameHost = windowFrameHost): () => void {
  const ctx = canvas.getContext('2d');
  if (!ctx) return () => {};
  const factors: ParticleFactors = { scale: params.scale / 100, speed: params.speed / 100 };
  const opacity = params.opacity / 100;
  const kind = effect === 'waves' ? null : particleKinds[effect];
  const shape = waveShape(params.amount, factors.scale);
  let view: ViewSize = { width: 0, height: 0 };
  let particles: AmbientParticle[] = [];

  const fit = () => {
    const { width, height, ratio } = host.view();
    const d = Math.min(2, ratio || 1);
    view = { width, height };
    canvas.width = Math.round(width * d);
    canvas.height = Math.round(height * d);
    ctx.setTransform(d, 0, 0, d, 0, 0);
    if (kind) particles = startParticles(kind, params.amount, factors, view, host.random);
  };

  const showParticle = (p: AmbientParticle, x: number) => {
    ctx.save();
    ctx.translate(x, p.y);
    ctx.globalAlpha = opacity * p.alpha;
    ctx.fillStyle = p.color;
    kind!.draw(ctx, p);
    ctx.restore();
  };

  let previous = host.now();
  let handle = 0;
  const frame = (time: number) => {
    const dt = frameStep(previous, time);
    previous = time;
    ctx.clearRect(0, 0, view.width, view.height);
    ctx.globalAlpha = 1;
    if (kind) stepParticles(particles, dt, kind, factors, view, host.random, showParticle);
    else drawWaves(ctx, shape, time / 1000, factors.speed, opacity, view);
    handle = host.requestFrame(frame);
  };

  fit();
  const stopResize = host.onResize(fit);
  handle = host.requestFrame(frame);
  const readout = (): AmbientReadout => ({ effect, particles: particles.length, waveLayers: kind ? 0 : shape.layers });
  shown = readout;
  return () => {
    host.cancelFrame(handle);
    stopResize();
    if (shown === readout) shown = null;
  };
}
