// Circle sizing of radial nodes: short topics stay on one line, long ones
// wrap to a roughly square block, and the circle's diameter is the block's
// diagonal plus the padding.

function px(value: string): number {
  const n = parseFloat(value);
  return Number.isFinite(n) ? n : 0;
}

/** Sizes a radial node's circle around its body; returns the body size it was sized for. */
export function sizeRadialNode(node: HTMLElement, body: HTMLElement): { width: number; height: number } {
  const style = getComputedStyle(node);
  const fontSize = px(style.fontSize);
  const lineH = px(style.lineHeight) || (fontSize ? fontSize * 1.3 : 16);
  const pad = px(style.paddingLeft) + px(style.borderLeftWidth);
  const minW = px(style.minWidth);
  const badge = node.querySelector<HTMLElement>('.rf-mind-num');
  const numH = badge ? 2 * (badge.offsetHeight + px(style.rowGap)) : 0;

  body.style.width = 'max-content';
  const natural = body.getBoundingClientRect().width;
  let widest = 0;
  for (const block of body.querySelectorAll<HTMLElement>('table, img, pre, svg, .ql-mermaid')) {
    widest = Math.max(widest, block.getBoundingClientRect().width);
  }
  body.style.width = 'min-content';
  const narrow = body.getBoundingClientRect().width;

  const square = Math.ceil(Math.sqrt(natural * lineH) * 1.1);
  const inner = minW - 2 * pad;
  const chord = Math.floor(Math.sqrt(Math.max(0, inner * inner - (lineH + numH) ** 2)));
  const width = natural < square * 2.5 ? natural : Math.min(natural, Math.max(narrow, widest, square, chord));
  body.style.width = width >= natural ? 'max-content' : `${width}px`;
  const height = body.getBoundingClientRect().height + numH;
  const side = `${Math.max(minW, Math.ceil(Math.sqrt(width * width + height * height) + 2 * pad))}px`;
  node.style.width = side;
  node.style.height = side;
  return { width: body.offsetWidth, height: body.offsetHeight };
}

/** Removes what the circle sizing set. */
export function clearRadialSize(node: HTMLElement, body: HTMLElement | null): void {
  node.style.removeProperty('width');
  node.style.removeProperty('height');
  body?.style.removeProperty('width');
}
