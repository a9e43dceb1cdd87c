// The celebration canvas: one temporary full-window canvas shared by every
// running celebration, with one frame loop. It is created by the first burst
// or ring and removed in the frame in which the last of them ends.
import {
  particleStays,
  ringRadius,
  stepParticle,
  stepRing,
  makeParticle,
  type BurstOptions,
  type CelebrationParticle,
  type RippleRing,
} from './celebrationPhysics';

/** Above everything in the window. */
const CANVAS_Z_INDEX = '99999';

let canvas: HTMLCanvasElement | null = null;
let context: CanvasRenderingContext2D | null = null;
let particles: CelebrationParticle[] = [];
let rings: RippleRing[] = [];
let frame = 0;
// Running totals since the page loaded, for automation read-outs.
const totals = { particles: 0, rings: 0, canvases: 0 };

/** The celebration canvas's context, creating the canvas first; null when the canvas has no 2-D context. */
export function particleCanvas(): CanvasRenderingContext2D | null {
  if (context) return context;
  const created = document.createElement('canvas');
  const ratio = window.devicePixelRatio || 1;
  created.width = Math.round(window.innerWidth * ratio);
  created.height = Math.round(window.innerHeight * ratio);
  created.setAttribute('aria-hidden', 'true');
  created.className = 'celebration-canvas';
  Object.assign(created.style, {
    position: 'fixed',
    inset: '0',
    width: '100%',
    height: '100%',
    pointerEvents: 'none',
    zIndex: CANVAS_Z_INDEX,
  });
  const created2d = created.getContext('2d');
  if (!created2d) return null;
  created2d.scale(ratio, ratio);
  document.body.appendChild(created);
  canvas = created;
  context = created2d;
  totals.canvases += 1;
  return context;
}

function ensureLoop(): void {
  if (frame === 0) frame = requestAnimationFrame(stepCelebration);
}

/** Adds a burst of particles at the window point and makes sure the loop runs. */
export function spawnParticles(x: number, y: number, options: BurstOptions): void {
  if (!particleCanvas()) return;
  for (let i = 0; i < options.count; i++) particles.push(makeParticle(x, y, options));
  totals.particles += options.count;
  ensureLoop();
}

/** Adds rings and makes sure the loop runs. */
export function spawnRings(added: readonly RippleRing[]): void {
  if (!particleCanvas()) return;
  rings.push(...added);
  totals.rings += added.length;
  ensureLoop();
}

function drawParticle(ctx: CanvasRenderingContext2D, p: CelebrationParticle): void {
  ctx.save();
  ctx.globalAlpha = Math.max(0, p.life);
  ctx.translate(p.x, p.y);
  ctx.rotate(p.rotation);
  ctx.fillStyle = p.color;
  ctx.fillRect(-p.size / 2, -p.size / 2, p.size, p.size);
  ctx.restore();
}

function drawRing(ctx: CanvasRenderingContext2D, ring: RippleRing): void {
  ctx.save();
  ctx.globalAlpha = Math.max(0, ring.life) * 0.85;
  ctx.lineWidth = 0.5 + 3 * ring.life;
  ctx.strokeStyle = ring.color;
  ctx.beginPath();
  ctx.arc(ring.x, ring.y, ringRadius(ring), 0, Math.PI * 2);
  ctx.stroke();
  ctx.restore();
}

function stepCelebration(): void {
  frame = 0;
  const ctx = context;
  if (!ctx) return;
  const width = window.innerWidth;
  const height = window.innerHeight;
  ctx.clearRect(0, 0, width, height);
  for (const p of particles) {
    stepParticle(p);
    if (p.life > 0) drawParticle(ctx, p);
  }
  for (const ring of rings) {
    stepRing(ring);
    if (ring.life > 0) drawRing(ctx, ring);
  }
  particles = particles.filter((p) => particleStays(p, height));
  rings = rings.filter((ring) => ring.life > 0);
  if (particles.length > 0 || rings.length > 0) ensureLoop();
  else disposeCelebration();
}

function disposeCelebration(): void {
  if (frame !== 0) cancelAnimationFrame(frame);
  frame = 0;
  particles = [];
  rings = [];
  canvas?.remove();
  canvas = null;
  context = null;
}

/** What runs now and how much has run since the page loaded, for automation. */
export function celebrationReadout(): {
  canvas: boolean;
  particles: number;
  rings: number;
  spawnedParticles: number;
  spawnedRings: number;
  canvasesCreated: number;
} {
  return {
    canvas: canvas !== null,
    particles: particles.length,
    rings: rings.length,
    spawnedParticles: totals.particles,
    spawnedRings: totals.rings,
    canvasesCreated: totals.canvases,
  };
}
