// The geometry of the flower bands inside the editor: which 1000 px bands of
// the content are wanted near the viewport, which are dropped, how far the
// flowers keep from the text, and the signature that decides a regrowth.
import type { Rect } from '../flowers/mergeTextLines';

/** The height of one band of the content, px. */
export const BAND_HEIGHT = 1000;
/** Bands kept beyond the wanted range on either side before they are dropped. */
export const BAND_KEEP = 3;
/** A band shorter than this gets no flowers, px. */
export const BAND_MIN_HEIGHT = 120;
/** Growth time of a band's flowers, ms. */
export const BAND_GROW_MS = 3200;
/** Lifetime of a replaced band canvas after the new one is shown, ms. */
export const BAND_LEAVE_MS = 3000;
/** Delays before a sync, ms: after a scroll or setting change, a viewport or geometry change, a document change or a shown band. */
export const BAND_SYNC_DELAY = { now: 0, layout: 120, edit: 1100 } as const;

/** A blank gap must be taller than this to keep a core free, px. */
const GAP_MIN = 6;
/** The free core must be wider than this, px. */
const CORE_MIN = 4;

/** The wanted bands from one above the viewport to one below, within content `height`. */
export function wantedBands(scrollTop: number, clientHeight: number, height: number): { first: number; last: number } {
  return {
    first: Math.max(0, Math.floor(scrollTop / BAND_HEIGHT) - 1),
    last: Math.min(Math.floor((height - 1) / BAND_HEIGHT), Math.floor((scrollTop + clientHeight) / BAND_HEIGHT) + 1),
  };
}

/** True when a kept band lies too far from the wanted range, or wholly below the content. */
export function bandDropped(index: number, wanted: { first: number; last: number }, height: number): boolean {
  return index < wanted.first - BAND_KEEP || index > wanted.last + BAND_KEEP || index * BAND_HEIGHT >= height;
}

/** The height of band `index` within content `height`; 0 when it is too short for flowers. */
export function bandHeight(index: number, height: number): number {
  const h = Math.min(BAND_HEIGHT, height - index * BAND_HEIGHT);
  return h < BAND_MIN_HEIGHT ? 0 : h;
}

/**
 * The band's text rectangles widened towards the column edges by reach
 * `reach` (0..1; 1 leaves them), and the core rectangles that keep the
 * column's left part free in blank gaps taller than 6 px.
 */
export function bandKeepOut(text: readonly Rect[], left: number, right: number, reach: number, height: number): { text: Rect[]; core: Rect[] } {
  const widened = text.map((r) => {
    const x = Math.min(r.x, left + (r.x - left) * reach);
    const end = Math.max(r.x + r.width, right + (r.x + r.width - right) * reach);
    return { x, y: r.y, width: end - x, height: r.height };
  });
  const core: Rect[] = [];
  const width = (right - left) * (1 - reach);
  if (width > CORE_MIN) {
    const spans = text
      .map((r) => [Math.max(0, r.y), Math.min(height, r.y + r.height)] as const)
      .filter(([a, b]) => b > a)
      .sort((p, q) => p[0] - q[0]);
    let cursor = 0;
    for (const [start, end] of spans) {
      if (start - cursor > GAP_MIN) core.push({ x: left, y: cursor, width, height: start - cursor });
      cursor = Math.max(cursor, end);
    }
    if (height - cursor > GAP_MIN) core.push({ x: left, y: cursor, width, height: height - cursor });
  }
  return { text: widened, core };
}

/** The part of a band's signature that every band of a view shares. */
export function baseBandSignature(parts: { style: string; amount: number; scale: number; reach: number; width: number; doc: string }): string {
  return [parts.style, parts.amount, parts.scale, parts.reach, Math.round(parts.width / 24), parts.doc].join('|');
}

/** A band's signature: its text quantised to 8 px, so layout jitter does not regrow it. */
export function bandSignature(base: string, height: number, text: readonly Rect[]): string {
  const q = (v: number) => Math.trunc(v) >> 3;
  const rects = text.map((r) => [q(r.x), q(r.y), q(r.width), q(r.height)].join(',')).join(';');
  return `${base}|${height}|${rects}`;
}

/** A line or block widget of the editor as its height map places it: top and height in layer space, and the line's text (null for a block widget). */
export interface PlacedLine {
  top: number;
  height: number;
  text: string | null;
}

/** Columns a tab counts for when a line's indentation is estimated. */
const TAB_COLUMNS = 4;

/**
 * Text rectangles for lines the editor has not drawn, from where its height
 * map places them: a line's characters at `charWidth` each after its
 * indentation, at most to the column's right edge; a block widget spans the
 * column; a blank line stays free.
 */
export function estimatedTextRects(lines: readonly PlacedLine[], left: number, right: number, charWidth: number): Rect[] {
  const rects: Rect[] = [];
  for (const line of lines) {
    if (line.height <= 0) continue;
    if (line.text === null) {
      rects.push({ x: left, y: line.top, width: right - left, height: line.height });
      continue;
    }
    const text = line.text.trimEnd();
    const indent = /^[ \t]*/.exec(text)![0];
    if (indent.length === text.length) continue;
    const columns = [...indent].reduce((n, c) => n + (c === '\t' ? TAB_COLUMNS : 1), 0);
    const x = Math.min(right, left + columns * charWidth);
    const width = Math.min(right - x, (text.length - indent.length) * charWidth);
    if (width > 0) rects.push({ x, y: line.top, width, height: line.height });
  }
  return rects;
}

/** What deciding a band's growth needs of it: the signature of its picture and the job in flight. */
export interface BandGrowth {
  grownSig: string | null;
  pending: number | null;
}

/**
 * Whether a band sends a job for `signature` now. A band whose text is
 * partly estimated (lines the editor has not drawn) grows from the estimate
 * when it has no picture or lies in view; out of view it keeps the picture
 * it has, which its drawn lines regrow once the editor shows them.
 */
export function bandGrowsNow(band: BandGrowth, signature: string, estimated: boolean, inView: boolean): boolean {
  if (band.pending !== null || band.grownSig === signature) return false;
  return !estimated || inView || band.grownSig === null;
}
