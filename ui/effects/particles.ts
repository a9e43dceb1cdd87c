// Falling particles shared by the snow and the leaves: how many there are,
// how one is made, and how the list moves each frame.

/** A uniform random number in [0, 1). */
export type Random = () => number;

/** The window's inner size in CSS pixels. */
export interface ViewSize {
  readonly width: number;
  readonly height: number;
}

/** One snowflake or leaf, in CSS pixels and seconds. */
export interface AmbientParticle {
  /** Horizontal centre of the sway. */
  x: number;
  y: number;
  /** Diameter of a flake, length of a leaf. */
  size: number;
  /** Falling speed, px/s. */
  vy: number;
  swayAmp: number;
  /** Swings per second. */
  swayFreq: number;
  swayPhase: number;
  rot: number;
  /** Spin, rad/s. */
  vrot: number;
  alpha: number;
  color: string;
}

/** The factors of the effect parameters: s = scale/100, v = speed/100. */
export interface ParticleFactors {
  readonly scale: number;
  readonly speed: number;
}

type Span = readonly [number, number];

/** What tells one kind of particle from another. */
export interface ParticleKind {
  /** Particles per amount step in a window of 1280 × 800. */
  readonly base: number;
  readonly size: Span;
  readonly vy: Span;
  readonly swayAmp: Span;
  /** The spin's range; none for a kind that never turns. */
  readonly vrot?: Span;
  readonly colors: readonly string[];
  /** Draws one particle at the origin, already moved, turned and faded. */
  readonly draw: (ctx: CanvasRenderingContext2D, particle: AmbientParticle) => void;
}

const MAX_PARTICLES = 500;
const MIN_PARTICLES = 8;
const REFERENCE_AREA = 1280 * 800;

/** How many particles of `kind` fill a window of `view` at `amount` (1..10). */
export function particleCount(kind: Pick<ParticleKind, 'base'>, amount: number, view: ViewSize): number {
  const n = Math.min(MAX_PARTICLES, Math.round((kind.base * amount * view.width * view.height) / REFERENCE_AREA));
  return Math.max(MIN_PARTICLES, n);
}

const between = (random: Random, [low, high]: Span) => low + random() * (high - low);

/**
 * A new particle of `kind`: anywhere in the window when the effect starts
 * (`fresh`), else somewhere in the fifth of a window above the top edge.
 */
export function makeParticle(kind: ParticleKind, factors: ParticleFactors, view: ViewSize, fresh: boolean, random: Random): AmbientParticle {
  const { scale: s, speed: v } = factors;
  const { width: W, height: H } = view;
  return {
    x: random() * W,
    y: fresh ? random() * H : -0.2 * H + random() * 0.2 * H,
    size: between(random, kind.size) * s,
    vy: between(random, kind.vy) * v,
    swayAmp: between(random, kind.swayAmp) * s,
    swayFreq: between(random, [0.1, 0.5]) * v,
    swayPhase: random() * 2 * Math.PI,
    rot: random() * 2 * Math.PI,
    vrot: kind.vrot ? between(random, kind.vrot) * v : 0,
    alpha: between(random, [0.5, 1]),
    color: kind.colors[Math.floor(random() * kind.colors.length)] ?? kind.colors[0]!,
  };
}

/** The particles an effect starts with, spread over the whole window. */
export function startParticles(kind: ParticleKind, amount: number, factors: ParticleFactors, view: ViewSize, random: Random): AmbientParticle[] {
  return Array.from({ length: particleCount(kind, amount, view) }, () => makeParticle(kind, factors, view, true, random));
}

/**
 * Moves every particle by `dt` seconds and calls `show` with each one still in
 * the window and its drawn x. A particle that has fallen out below is replaced
 * in its place by a new one above the top edge, not shown this frame.
 */
export function stepParticles(
  particles: AmbientParticle[],
  dt: number,
  kind: ParticleKind,
  factors: ParticleFactors,
  view: ViewSize,
  random: Random,
  show: (particle: AmbientParticle, x: number) => void,
): void {
  for (let i = 0; i < particles.length; i++) {
    const p = particles[i]!;
    p.y += p.vy * dt;
    p.swayPhase += p.swayFreq * dt * 2 * Math.PI;
    p.rot += p.vrot * dt;
    if (p.y - p.size > view.height) {
      particles[i] = makeParticle(kind, factors, view, false, random);
      continue;
    }
    show(p, p.x + Math.sin(p.swayPhase) * p.swayAmp);
  }
}
