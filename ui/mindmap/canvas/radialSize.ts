// Circle sizing of radial nodes: short topics stay on one line, long ones
// wrap to a roughly square block, and the circle's diameter is the block's
// diagonal plus the padding.

function px(value: string): number {
  const n = parseFloat(value);
  return Number.isFinite(n) ? n : 0;
}

/** A radial node and its body, and what to do with the body size its circle was made for. */
export interface RadialSizing {
  node: HTMLElement;
  body: HTMLElement;
  sized: (seen: { width: number; height: number }) => void;
}

/**
 * Sizes the circles of many radial nodes around their bodies. Each step
 * writes for every node, then reads for every node, so the page lays out a
 * few times for all of them together: node by node, thousands of circles (a
 * whole large map drawn for its image) would lay the page out thousands of times.
 */
export function sizeRadialNodes(items: readonly RadialSizing[]): void {
  const looks = items.map(({ node }) => {
    const style = getComputedStyle(node);
    const fontSize = px(style.fontSize);
    const badge = node.querySelector<HTMLElement>('.rf-mind-num');
    return {
      lineH: px(style.lineHeight) || (fontSize ? fontSize * 1.3 : 16),
      pad: px(style.paddingLeft) + px(style.borderLeftWidth),
      minW: px(style.minWidth),
      numH: badge ? 2 * (badge.offsetHeight + px(style.rowGap)) : 0,
    };
  });
  for (const { body } of items) body.style.width = 'max-content';
  const naturals = items.map(({ body }) => body.getBoundingClientRect().width);
  const widests = items.map(({ body }) => {
    let widest = 0;
    for (const block of body.querySelectorAll<HTMLElement>('table, img, pre, svg, .ql-mermaid')) {
      widest = Math.max(widest, block.getBoundingClientRect().width);
    }
    return widest;
  });
  for (const { body } of items) body.style.width = 'min-content';
  const narrows = items.map(({ body }) => body.getBoundingClientRect().width);
  const widths = items.map(({ body }, i) => {
    const { lineH, pad, minW, numH } = looks[i]!;
    const natural = naturals[i]!;
    const square = Math.ceil(Math.sqrt(natural * lineH) * 1.1);
    const inner = minW - 2 * pad;
    const chord = Math.floor(Math.sqrt(Math.max(0, inner * inner - (lineH + numH) ** 2)));
    const width = natural < square * 2.5 ? natural : Math.min(natural, Math.max(narrows[i]!, widests[i]!, square, chord));
    body.style.width = width >= natural ? 'max-content' : `${width}px`;
    return width;
  });
  const heights = items.map(({ body }, i) => body.getBoundingClientRect().height + looks[i]!.numH);
  items.forEach(({ node }, i) => {
    const { pad, minW } = looks[i]!;
    const [width, height] = [widths[i]!, heights[i]!];
    const side = `${Math.max(minW, Math.ceil(Math.sqrt(width * width + height * height) + 2 * pad))}px`;
    node.style.width = side;
    node.style.height = side;
  });
  const seen = items.map(({ body }) => ({ width: body.offsetWidth, height: body.offsetHeight }));
  items.forEach((item, i) => item.sized(seen[i]!));
}

/** Runs `flush` with what was queued, at the moment `schedule` picks, once for all that was queued before it. */
function batcher<T>(schedule: (run: () => void) => void, flush: (items: T[]) => void): (item: T) => void {
  let queued: T[] = [];
  return (item) => {
    queued.push(item);
    if (queued.length > 1) return;
    schedule(() => {
      const items = queued;
      queued = [];
      flush(items);
    });
  };
}

/**
 * Sizes a radial node's circle once the nodes drawn in the same commit are all
 * on the page, together with theirs; before the frame is painted.
 */
export const sizeRadialNodeSoon = batcher<RadialSizing>(queueMicrotask, (items) => sizeRadialNodes(items.filter((item) => item.node.isConnected)));

/**
 * Sizes a radial node's circle again in the next frame, together with the
 * others asked for meanwhile, when its body's size is no longer the one
 * `seen` gives (its text reflowed).
 */
export const resizeRadialNodeInFrame = batcher<RadialSizing & { seen: () => { width: number; height: number } }>(
  (run) => void requestAnimationFrame(run),
  (items) => {
    // A node reported twice meanwhile is sized once.
    const changed = [...new Map(items.map((item) => [item.node, item])).values()].filter(({ node, body, seen }) => {
      if (!node.isConnected) return false;
      const last = seen();
      return body.offsetWidth !== last.width || body.offsetHeight !== last.height;
    });
    sizeRadialNodes(changed);
  },
);

/** Removes what the circle sizing set. */
export function clearRadialSize(node: HTMLElement, body: HTMLElement | null): void {
  node.style.removeProperty('width');
  node.style.removeProperty('height');
  body?.style.removeProperty('width');
}
