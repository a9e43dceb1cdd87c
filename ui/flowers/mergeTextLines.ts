// A band's text lines merged into blocks, so flowers keep clear of whole
// paragraphs instead of squeezing between lines.

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/**
 * Empty rectangles dropped; lines whose vertical centre lies inside the
 * previous block join it; a block is stretched down to the next one over a
 * gap no taller than itself.
 */
export function mergeTextLines(rects: readonly Rect[]): Rect[] {
  const lines = rects
    .filter((r) => r.width > 0 && r.height > 0)
    .map((r, k) => ({ r, k, centre: r.y + r.height / 2 }))
    .sort((a, b) => a.centre - b.centre || a.k - b.k);
  const blocks: Rect[] = [];
  for (const { r, centre } of lines) {
    const last = blocks[blocks.length - 1];
    if (last && centre < last.y + last.height) {
      const right = Math.max(last.x + last.width, r.x + r.width);
      const bottom = Math.max(last.y + last.height, r.y + r.height);
      last.x = Math.min(last.x, r.x);
      last.y = Math.min(last.y, r.y);
      last.width = right - last.x;
      last.height = bottom - last.y;
    } else {
      blocks.push({ x: r.x, y: r.y, width: r.width, height: r.height });
    }
  }
  for (let k = 0; k + 1 < blocks.length; k++) {
    const block = blocks[k]!;
    const gap = blocks[k + 1]!.y - (block.y + block.height);
    if (gap > 0 && gap <= block.height) block.height += gap;
  }
  return blocks;
}
