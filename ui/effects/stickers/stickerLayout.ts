// Where stickers go: the runs of blank lines and the room after short lines,
// chosen from the text and the editor's metrics alone, so that the same text
// at the same width always shows the same stickers in the same places.
import { Rng } from '../../flowers/random';
import { fnv1a } from '../fnv1a';
import { textColumns } from '../textColumns';

/** What the layout needs to know of the editor, in CSS pixels. */
export interface StickerMetrics {
  /** The width of the editor's content box. */
  readonly contentWidth: number;
  /** The width of one character cell. */
  readonly charWidth: number;
  /** The height of one line. */
  readonly lineHeight: number;
}

/** One chosen place for a sticker. */
export interface StickerSpot {
  /** The image to show, a data URL of the library. */
  readonly src: string;
  /** Width in px; the image keeps its aspect ratio. */
  readonly size: number;
  /** Tilt in degrees. */
  readonly rot: number;
  readonly opacity: number;
  /** A run of blank lines, or the room after one line's text. */
  readonly kind: 'gap' | 'tail';
  /** First and last line of the spot, 1-based (equal for a tail). */
  readonly fromLine: number;
  readonly toLine: number;
  /** A gap: the share 0..1 of the free width; a tail: x in px from the content's left edge. */
  readonly hx: number;
  /** The empty area of the spot; larger spots come first. */
  readonly score: number;
}

const INNER_MARGIN = 10;
const MIN_SIZE = 18;
const MAX_GAP_SIZE = 140;
const MAX_TAIL_SIZE = 60;
const MAX_GAP_SHARE = 0.6;

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));
const isBlank = (line: string) => /^\s*$/.test(line);

/** The draws a spot takes, in their fixed order, from its own seeded generator. */
function spotDraws(seedText: string) {
  const rng = new Rng(fnv1a(seedText));
  return { size: rng.next(), pick: rng.next(), tilt: rng.next(), opacity: rng.next(), x: rng.next() };
}

function gapSpot(from: number, to: number, height: number, width: number, sources: readonly string[]): StickerSpot {
  const r = spotDraws(`gap:${from}`);
  const base = Math.min(height - 20, MAX_GAP_SHARE * width);
  return {
    src: sources[Math.floor(r.pick * sources.length)]!,
    size: clamp(base * (0.82 + r.size * 0.18), MIN_SIZE, MAX_GAP_SIZE),
    rot: (r.tilt - 0.5) * 24,
    opacity: 0.82 + r.opacity * 0.18,
    kind: 'gap',
    fromLine: from,
    toLine: to,
    hx: r.x,
    score: height * width,
  };
}

function tailSpot(line: number, textWidth: number, room: number, lineHeight: number, sources: readonly string[]): StickerSpot {
  const r = spotDraws(`tail:${line}`);
  const base = Math.min(room - INNER_MARGIN, MAX_TAIL_SIZE);
  const size = clamp(base * (0.82 + r.size * 0.18), MIN_SIZE, MAX_TAIL_SIZE);
  return {
    src: sources[Math.floor(r.pick * sources.length)]!,
    size,
    rot: (r.tilt - 0.5) * 18,
    opacity: 0.82 + r.opacity * 0.18,
    kind: 'tail',
    fromLine: line,
    toLine: line,
    hx: textWidth + INNER_MARGIN + r.x * Math.max(0, room - size),
    score: room * lineHeight,
  };
}

/**
 * Up to `count` sticker spots for the document `lines`, largest first: a run
 * of blank lines at least `minSpace` px high, or a line whose text leaves at
 * least `minSpace` px free to its right. Line widths are estimated from the
 * character cells, a wide East Asian character taking two.
 */
export function layoutStickers(
  lines: Iterable<string>,
  metrics: StickerMetrics,
  sources: readonly string[],
  count: number,
  minSpace: number,
): StickerSpot[] {
  const { contentWidth: width, charWidth, lineHeight } = metrics;
  if (sources.length === 0 || count <= 0 || !(width > 0)) return [];
  const spots: StickerSpot[] = [];
  let lineNo = 0;
  let blankFrom = 0;
  const closeGap = () => {
    if (blankFrom === 0) return;
    const height = (lineNo - blankFrom + 1) * lineHeight;
    if (height >= minSpace) spots.push(gapSpot(blankFrom, lineNo, height, width, sources));
    blankFrom = 0;
  };
  for (const text of lines) {
    if (isBlank(text)) {
      lineNo += 1;
      if (blankFrom === 0) blankFrom = lineNo;
      continue;
    }
    closeGap();
    lineNo += 1;
    const textWidth = textColumns(text.trimEnd()) * charWidth;
    const room = width - textWidth - 2 * INNER_MARGIN;
    if (room >= minSpace) spots.push(tailSpot(lineNo, textWidth, room, lineHeight, sources));
  }
  closeGap();
  // Array.prototype.sort is stable: equal areas keep document order.
  return spots.sort((a, b) => b.score - a.score).slice(0, count);
}
