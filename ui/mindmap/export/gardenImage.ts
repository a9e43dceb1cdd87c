// The flower garden's image in the captured area: it may reach beyond the nodes.

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

const TRANSLATE = /translate\(\s*(-?[\d.]+(?:e-?\d+)?)px\s*,\s*(-?[\d.]+(?:e-?\d+)?)px\s*\)/;

/** The garden image's rectangle in map units, from its transform and size; null without a garden shown. */
export function gardenImageRect(viewport: ParentNode): Box | null {
  const image = viewport.querySelector<HTMLElement>('.rf-garden');
  const place = image ? TRANSLATE.exec(image.style.transform) : null;
  if (!image || !place) return null;
  const size = (value: string): number => {
    const n = parseFloat(value);
    return Number.isFinite(n) ? n : 0;
  };
  return { x: Number(place[1]), y: Number(place[2]), width: size(image.style.width), height: size(image.style.height) };
}

/** The box widened to cover the garden image under the nodes, when one is shown. */
export function includeGardenImage(box: Box, viewport: ParentNode): Box {
  const garden = gardenImageRect(viewport);
  if (!garden) return box;
  const left = Math.min(box.x, garden.x);
  const top = Math.min(box.y, garden.y);
  const right = Math.max(box.x + box.width, garden.x + garden.width);
  const bottom = Math.max(box.y + box.height, garden.y + garden.height);
  return { x: left, y: top, width: right - left, height: bottom - top };
}
