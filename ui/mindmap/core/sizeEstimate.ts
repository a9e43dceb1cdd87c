// Node sizes of the static map drawing, estimated from the topic text alone
// so the drawing is built without measuring anything on the page.
import type { NodeSize } from '../layout';

/** A topic without its Markdown marks: images dropped, links and code spans as their text, whitespace runs as one space. */
export function plainTopicText(topic: string): string {
  return topic
    .replace(/!\[[^\]]*\]\([^)]*\)/g, '')
    .replace(/\[([^\]]*)\]\([^)]*\)/g, '$1')
    .replace(/`([^`]*)`/g, '$1')
    .replace(/[*_~]/g, '')
    .replace(/\s+/g, ' ')
    .trim();
}

/** Counts of wide characters (Hangul and above, and everything outside the basic plane) and of the others. */
function characterCounts(text: string): { wide: number; narrow: number } {
  let wide = 0;
  let narrow = 0;
  for (const ch of text) {
    if (ch.charCodeAt(0) >= 0x1100) wide++;
    else narrow++;
  }
  return { wide, narrow };
}

/** The estimated box of a node in the side and structured layouts: width by the text, 46 to 240; height 30. */
export function estimateTextWidth(topic: string): NodeSize {
  const { wide, narrow } = characterCounts(plainTopicText(topic));
  const width = Math.ceil(wide * 13 + narrow * 7.8) + 22;
  return { width: Math.min(240, Math.max(46, width)), height: 30 };
}

/** A radial node's estimated circle and the widest its text lines may be. */
export interface RadialSize extends NodeSize {
  /** The text's line width limit in pixels. */
  lineWidth: number;
}

const RADIAL_LINE_HEIGHT = 14;
const RADIAL_MIN_DIAMETER = [96, 72, 52];

/** The estimated circle of a radial node at `depth`: its text wrapped near a square block, plus room around it. */
export function estimateRadialSize(topic: string, depth: number): RadialSize {
  const font = depth === 0 ? 13 : 11;
  const { wide, narrow } = characterCounts(plainTopicText(topic));
  const textWidth = wide * font + narrow * 0.6 * font;
  const target = Math.sqrt(textWidth * RADIAL_LINE_HEIGHT) * 1.1;
  const line = textWidth < 2.5 * target ? textWidth : target;
  const blockHeight = Math.ceil(textWidth / Math.max(line, 1)) * RADIAL_LINE_HEIGHT;
  const minimum = RADIAL_MIN_DIAMETER[Math.min(depth, 2)]!;
  const diameter = Math.max(minimum, Math.ceil(Math.sqrt(line * line + blockHeight * blockHeight) + 16));
  return { width: diameter, height: diameter, lineWidth: Math.ceil(line) + 2 };
}
