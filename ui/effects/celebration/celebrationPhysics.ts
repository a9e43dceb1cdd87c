// The particles and rings of a celebration and their per-frame physics. Steps
// are counted in animation frames, not in time: a celebration on a slow
// machine lasts longer but looks the same.

/** Added to a particle's downward speed each frame, px per frame². */
export const GRAVITY = 0.18;
/** Each frame's speed keeps this share of the last one. */
export const DRAG = 0.985;

export const celebrationColors = ['#4a7cf0', '#16a34a', '#e11d48', '#9333ea', '#f59e0b', '#0891b2', '#ec4899'] as const;

/** A confetti square, in CSS pixels and frames. */
export interface CelebrationParticle {
  x: number;
  y: number;
  vx: number;
  vy: number;
  size: number;
  color: string;
  rotation: number;
  /** Spin per frame, rad. */
  vr: number;
  /** 1 at birth, gone at 0; also the opacity. */
  life: number;
  /** Life lost per frame. */
  decay: number;
}

/** An expanding ring around a point. */
export interface RippleRing {
  x: number;
  y: number;
  maxRadius: number;
  color: string;
  life: number;
  decay: number;
}

/** The shape of one burst of particles. */
export interface BurstOptions {
  readonly count: number;
  readonly minSpeed: number;
  readonly maxSpeed: number;
  /** Taken off the upward speed at birth, px per frame. */
  readonly lift: number;
  readonly decay: number;
}

export const confettiBurst: BurstOptions = { count: 24, minSpeed: 2, maxSpeed: 6, lift: 2, decay: 0.02 };
export const fireworksBurst: BurstOptions = { count: 60, minSpeed: 3, maxSpeed: 10, lift: 0, decay: 0.012 };

/** The two rings of a ripple: outer radius 48, inner 30, the inner fading faster. */
export const rippleRings: readonly { readonly maxRadius: number; readonly decay: number }[] = [
  { maxRadius: 48, decay: 0.045 },
  { maxRadius: 30, decay: 0.06 },
];

/** One of the celebration colours, each equally likely. */
export function pickCelebrationColor(random: () => number = Math.random): string {
  return celebrationColors[Math.floor(random() * celebrationColors.length)]!;
}

/** A particle born at (x, y) for a burst; every field takes its own draw. */
export function makeParticle(x: number, y: number, options: BurstOptions, random: () => number = Math.random): CelebrationParticle {
  const angle = random() * Math.PI * 2;
  const speed = options.minSpeed + random() * (options.maxSpeed - options.minSpeed);
  return {
    x,
    y,
    vx: Math.cos(angle) * speed,
    vy: Math.sin(angle) * speed - options.lift,
    size: 4 + random() * 4,
    color: pickCelebrationColor(random),
    rotation: random() * Math.PI,
    vr: (random() - 0.5) * 0.3,
    life: 1,
    decay: options.decay * (0.6 + random() * 0.8),
  };
}

/** Moves a particle on by one frame. */
export function stepParticle(p: CelebrationParticle): void {
  p.vy += GRAVITY;
  p.vx *= DRAG;
  p.vy *= DRAG;
  p.x += p.vx;
  p.y += p.vy;
  p.rotation += p.vr;
  p.life -= p.decay;
}

/** Ages a ring by one frame. */
export function stepRing(ring: RippleRing): void {
  ring.life -= ring.decay;
}

/** A ring's radius: fast at first, slowing as it reaches its largest. */
export function ringRadius(ring: RippleRing): number {
  return ring.maxRadius * (1 - ring.life * ring.life);
}

/** A particle stays while it lives and has not fallen 40 px below the window. */
export function particleStays(p: CelebrationParticle, windowHeight: number): boolean {
  return p.life > 0 && p.y < windowHeight + 40;
}
