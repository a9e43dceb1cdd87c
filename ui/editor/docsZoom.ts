// The docs toolbar's zoom: steps in per cent of the default font size.

/** The font size that 100 % stands for. */
export const ZOOM_BASE_FONT_SIZE = 16;

/** The steps of the zoom menu, in per cent. */
export const ZOOM_STEPS: readonly number[] = [75, 90, 100, 125, 150, 175, 200];

/** The zoom the toolbar shows for a font size, in whole per cent. */
export function zoomPercent(fontSize: number): number {
  return Math.round((fontSize / ZOOM_BASE_FONT_SIZE) * 100);
}

/** The font size a zoom step sets, in whole pixels. */
export function fontSizeForZoom(percent: number): number {
  return Math.round((ZOOM_BASE_FONT_SIZE * percent) / 100);
}
