// The flowers in the editor margins, as plain values: the two strips beside
// the text column, when a new reading of them counts as a change, and the
// engine options and growth time of their gardens.
import type { FloraOptions } from '../flowers/art';

/** One strip beside the text column, in viewport pixels. */
export interface EditorMargin {
  x: number;
  y: number;
  width: number;
  height: number;
  side: 'left' | 'right';
}

/** The sides of a rectangle, as from getBoundingClientRect. */
export interface Box {
  left: number;
  right: number;
  top: number;
  height: number;
}

/** A strip narrower or lower than this gets no flowers, px. */
export const MARGIN_MIN = 80;

/** The strips left and right of the content box `content` inside the editor box `editor`, those of at least 80 × 80 px. */
export function marginsBeside(content: Box, editor: Box): EditorMargin[] {
  const y = editor.top + 4;
  const height = editor.height - 8;
  const strips: EditorMargin[] = [
    { x: editor.left + 6, y, width: content.left - editor.left - 18, height, side: 'left' },
    { x: content.right + 12, y, width: editor.right - content.right - 30, height, side: 'right' },
  ];
  return strips.filter((s) => s.width >= MARGIN_MIN && s.height >= MARGIN_MIN);
}

/** True when two readings differ by more than about 4 px in a strip's x or size; y is not compared, and no editor differs from no room. */
export function marginsDiffer(a: readonly EditorMargin[] | null, b: readonly EditorMargin[] | null): boolean {
  if (a === null || b === null) return a !== b;
  if (a.length !== b.length) return true;
  const q = (v: number) => Math.round(v / 4);
  return a.some((s, k) => {
    const t = b[k]!;
    return s.side !== t.side || q(s.x) !== q(t.x) || q(s.width) !== q(t.width) || q(s.height) !== q(t.height);
  });
}

/** How long a garden takes to grow in at `speed` percent, ms. */
export function marginGrowthMs(speed: number): number {
  return 2600 / Math.max(0.2, speed / 100);
}

/** The bloom size of a strip's garden at `scale` percent. */
export function marginBloomSize(width: number, height: number, scale: number): number {
  return (Math.min(170, Math.max(14, Math.sqrt(width * height) / 7.5)) * scale) / 100;
}

/** The settings that shape the margin gardens. */
export interface MarginSettings {
  doc: string;
  style: string;
  amount: number;
  speed: number;
  scale: number;
}

/** The engine options for one strip's garden. */
export function marginFloraOptions(strip: EditorMargin, s: MarginSettings): FloraOptions {
  return {
    width: strip.width,
    height: strip.height,
    seed: `${s.doc}#${strip.side}`,
    style: s.style,
    composition: strip.side === 'left' ? 'margin' : 'marginRight',
    thickness: strip.width * 0.94,
    surface: 'transparent',
    density: 0.35 + s.amount * 0.07,
    bloomSize: marginBloomSize(strip.width, strip.height, s.scale),
  };
}

/** The key of a garden that has grown in once: the same key later shows it finished at once. */
export function marginGrowthKey(s: MarginSettings): string {
  return [s.doc, s.style, s.amount, s.scale].join('|');
}

/** Finished margin gardens kept for the strips seen last: a panel shown and hidden again flips between two sizes. */
export const KEPT_MARGIN_GARDENS = 4;

/** Puts `value` under `key` as the newest entry of `map`, dropping the oldest beyond `limit`. */
export function keepNewest<K, V>(map: Map<K, V>, key: K, value: V, limit: number): void {
  map.delete(key);
  map.set(key, value);
  for (const old of map.keys()) {
    if (map.size <= limit) break;
    map.delete(old);
  }
}
