// The flower engine's seeded generator and string hash in TypeScript, for
// the interface that must not load the engine: the same numbers as the
// engine's own (a test pins them to its command line).

/** A seed as callers give it: a number or a text. */
export type Seed = number | string;

/** Two-lane multiplicative hash (cyrb53-like) of the UTF-16 code units, folded to 32 bits. */
export function hashString(text: string): number {
  let h1 = 0xdeadbeef;
  let h2 = 0x41c6ce57;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    h1 = Math.imul(h1 ^ c, 0x9e3779b1);
    h2 = Math.imul(h2 ^ c, 0x5f356495);
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 0x85ebca6b) ^ Math.imul(h2 ^ (h2 >>> 13), 0xc2b2ae35);
  h2 = Math.imul(h2 ^ (h2 >>> 16), 0x85ebca6b) ^ Math.imul(h1 ^ (h1 >>> 13), 0xc2b2ae35);
  return (h1 ^ h2) >>> 0;
}

/** A seed's unsigned 32-bit value: a number's ToUint32 (NaN and ±∞ give 0), a text's hash. */
export function seedValue(seed: Seed): number {
  return typeof seed === 'string' ? hashString(seed) : seed >>> 0;
}

/** Mulberry32 from a seed; `fork` gives independent generators per label. */
export class Rng {
  /** The 32-bit seed this generator started from. */
  readonly base: number;
  private state: number;

  constructor(seed: Seed = 1) {
    this.base = seedValue(seed);
    this.state = this.base;
  }

  /** A number in [0, 1). */
  next(): number {
    this.state = (this.state + 0x6d2b79f5) | 0;
    let t = this.state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  }

  /** A generator seeded by the hash of "<base>/<label>"; draws nothing here. */
  fork(label: string | number): Rng {
    return new Rng(hashString(`${this.base}/${label}`));
  }

  /** Uniform in [a, b). */
  range(a: number, b: number): number {
    return a + (b - a) * this.next();
  }

  /** Uniform in [−a, a). */
  jit(a: number): number {
    return a * (2 * this.next() - 1);
  }

  /** An integer from a to b inclusive. */
  int(a: number, b: number): number {
    return a + Math.floor((b - a + 1) * this.next());
  }

  chance(p: number): boolean {
    return this.next() < p;
  }

  /** A uniformly picked element; undefined (and no draw) for an empty list. */
  pick<T>(items: readonly T[]): T | undefined {
    if (items.length === 0) return undefined;
    return items[Math.floor(this.next() * items.length)];
  }

  /** An item picked by weight (weights below 0 or NaN count as 0); undefined when none weighs. */
  weighted<T>(items: readonly T[], weightOf: (item: T) => number): T | undefined {
    const weight = (item: T): number => {
      const w = weightOf(item);
      return w > 0 ? w : 0;
    };
    let sum = 0;
    for (const item of items) sum += weight(item);
    if (!(sum > 0)) return undefined;
    let r = this.next() * sum;
    let last: T | undefined;
    for (const item of items) {
      const w = weight(item);
      if (w === 0) continue;
      last = item;
      r -= w;
      if (r <= 0) return item;
    }
    return last;
  }

  /** A standard normal number (Box–Muller); always two draws. */
  normal(): number {
    const u1 = Math.max(this.next(), 1e-12);
    const u2 = this.next();
    return Math.sqrt(-2 * Math.log(u1)) * Math.cos(2 * Math.PI * u2);
  }
}
