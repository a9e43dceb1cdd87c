// The tree widget as an image: a copy of its map at zoom 1, with the page's
// style rules, inside an SVG foreignObject; the PNG is that SVG drawn on a
// canvas at twice the size, or smaller where a canvas cannot hold it.
import { fitPixelRatio, type MindImageFormat } from './flowCapture';
import { collectPageCss, inlineImages } from './imageParts';
import { rasterizeSvgText } from './svgRaster';

/** What the capture needs of a tree-widget renderer. */
export interface TreeWidgetSource {
  /** The renderer's own element holding the map (the one the toolbars live in). */
  container: HTMLElement;
  /** The layer of the nodes: its layout size is the whole map at zoom 1. */
  nodes: HTMLElement;
  theme: { cssVar?: Record<string, string | undefined> };
}

const SVG_NS = 'http://www.w3.org/2000/svg';
const XHTML_NS = 'http://www.w3.org/1999/xhtml';
const XMLNS_NS = 'http://www.w3.org/2000/xmlns/';
const MARGIN = 60;
const PIXEL_RATIO = 2;
/** The root variables the copy carries, since the image has no page around it. */
const ROOT_VARIABLES = ['--accent', '--ed-check-radius'];
/** The renderer's parts that belong to the screen only: toolbars, context menu, hints, editing box, drag ghost, selection and link handles. */
const SCREEN_ONLY = '.mind-elixir-toolbar, .context-menu, .tips, #input-box, .mind-elixir-ghost, .selection-area, .circle';

let registered: TreeWidgetSource | null = null;

/** Registers the tree widget on screen for image export; null when it goes away. */
export function setTreeWidgetMap(source: TreeWidgetSource | null): void {
  registered = source;
}

/** The tree widget registered for export, if any. */
export function registeredTreeWidget(): TreeWidgetSource | null {
  return registered;
}

/** The tree widget's SVG: its map at zoom 1 with a margin of 60, on its background, with the page's rules; and its size. */
export function buildTreeWidgetSvg(source: TreeWidgetSource): { svg: SVGSVGElement; wrapper: HTMLElement; width: number; height: number } {
  const w = source.nodes.offsetWidth;
  const h = source.nodes.offsetHeight;
  const width = w + 2 * MARGIN;
  const height = h + 2 * MARGIN;
  const variables = source.theme.cssVar ?? {};
  const background = variables['--bgcolor'] || '#ffffff';

  const wrapper = document.createElementNS(XHTML_NS, 'div') as HTMLDivElement;
  wrapper.setAttributeNS(XMLNS_NS, 'xmlns', XHTML_NS);
  wrapper.className = 'mindmap-host';
  wrapper.style.cssText = `position: relative; inset: auto; width: ${w}px; height: ${h}px; overflow: visible`;
  for (const [name, value] of Object.entries(variables)) if (value) wrapper.style.setProperty(name, value);
  const root = getComputedStyle(document.documentElement);
  for (const name of ROOT_VARIABLES) {
    const value = root.getPropertyValue(name).trim();
    if (value) wrapper.style.setProperty(name, value);
  }

  const copy = source.container.cloneNode(true) as HTMLElement;
  copy.querySelectorAll(SCREEN_ONLY).forEach((element) => element.remove());
  copy.style.position = 'relative';
  copy.style.width = `${w}px`;
  copy.style.height = `${h}px`;
  copy.style.overflow = 'visible';
  const canvas = copy.querySelector<HTMLElement>('.map-canvas');
  if (canvas) canvas.style.transform = 'none';
  wrapper.appendChild(copy);

  const svg = document.createElementNS(SVG_NS, 'svg');
  svg.setAttributeNS(XMLNS_NS, 'xmlns', SVG_NS);
  svg.setAttribute('width', String(width));
  svg.setAttribute('height', String(height));
  svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
  const rect = document.createElementNS(SVG_NS, 'rect');
  for (const [name, value] of [['x', '0'], ['y', '0'], ['width', String(width)], ['height', String(height)], ['fill', background]]) {
    rect.setAttribute(name!, value!);
  }
  const style = document.createElementNS(SVG_NS, 'style');
  style.textContent = collectPageCss();
  const foreign = document.createElementNS(SVG_NS, 'foreignObject');
  for (const [name, value] of [['x', String(MARGIN)], ['y', String(MARGIN)], ['width', String(w)], ['height', String(h)]]) {
    foreign.setAttribute(name!, value!);
  }
  foreign.appendChild(wrapper);
  svg.append(rect, style, foreign);
  return { svg, wrapper, width, height };
}

/** The SVG as a file's text: the XML declaration, a line break, then the element. */
export function serializeSvg(svg: SVGSVGElement): string {
  return `<?xml version="1.0" encoding="UTF-8"?>\n${new XMLSerializer().serializeToString(svg)}`;
}

/**
 * The SVG text drawn as a PNG at twice its size of `width` × `height`, or
 * at the largest size a canvas still holds; null without a 2D context.
 * An image that cannot be drawn or encoded rejects.
 */
export function rasterizeSvg(text: string, width: number, height: number): Promise<Blob | null> {
  return rasterizeSvgText({ text, width, height, pixelRatio: fitPixelRatio(width, height, PIXEL_RATIO) });
}

/** The registered tree widget's image, or null when none is registered. */
export async function exportTreeWidgetImage(format: MindImageFormat, source: TreeWidgetSource | null = registered): Promise<Blob | null> {
  if (!source) return null;
  const { svg, wrapper, width, height } = buildTreeWidgetSvg(source);
  await inlineImages(wrapper);
  const text = serializeSvg(svg);
  if (format === 'svg') return new Blob([text], { type: 'image/svg+xml' });
  return rasterizeSvg(text, width, height);
}
