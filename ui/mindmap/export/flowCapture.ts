// The graph canvas as an image: the export area around the nodes, the edges
// pinned to it, and the viewport captured at zoom 1 whatever the screen shows.
import { withBusyPointer } from '../../app/busyPointer';
import { DIAGRAM_COLOUR_VARIABLES } from '../../editor/diagramService';
import { buildFlowSvg, LEFT_OUT_CLASSES } from './capturedCopy';
import { captureStep } from './captureSteps';
import { includeGardenImage } from './gardenImage';
import { withVectorGarden } from '../flowers/vectorGarden';
import { copyFromRecords, drawsFromRecords, type DrawnMap } from './staticCopy';
import { rasterizeSvgText } from './svgRaster';
import { inlineImages, pageStyleText } from './imageParts';

export { BUSY_CLASS } from '../../app/busyPointer';

/** An image format the map saves as. */
export type MindImageFormat = 'png' | 'svg';

/** What a capture may change; every field has a default. */
export interface FlowExportOptions {
  backgroundColor?: string;
  /** Pixels left around the nodes on each side. */
  padding?: number;
  /** Pixels per map unit in a PNG; lowered when the image would be too large to draw. */
  pixelRatio?: number;
}

/** What the capture needs of a node: its left edge and vertical centre, and its size. */
export interface CapturedNode {
  position: { x: number; y: number };
  measured?: { width?: number; height?: number };
  width?: number;
  height?: number;
}

/** The longest side of a canvas browsers still draw. */
export const MAX_CANVAS_SIDE = 16_384;
/** The most pixels of a canvas browsers still draw. */
export const MAX_CANVAS_PIXELS = 64_000_000;
/** The root variables the captured copy carries, since the image has no page around it. */
export const CAPTURED_ROOT_VARIABLES = ['--accent', '--ed-check-radius'] as const;

const DEFAULT_PADDING = 60;
const DEFAULT_PIXEL_RATIO = 2;

/** The box around the nodes in map units. */
export function flowNodesBounds(nodes: readonly CapturedNode[]): { x: number; y: number; width: number; height: number } {
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (const node of nodes) {
    const width = node.measured?.width ?? node.width ?? 0;
    const height = node.measured?.height ?? node.height ?? 0;
    const y = node.position.y - height * 0.5;
    left = Math.min(left, node.position.x);
    top = Math.min(top, y);
    right = Math.max(right, node.position.x + width);
    bottom = Math.max(bottom, y + height);
  }
  return { x: left, y: top, width: right - left, height: bottom - top };
}

/**
 * The part of the map the image shows: the node box (and the garden image
 * under the nodes, when `viewport` shows one) widened by the padding, as whole pixels.
 */
export function exportArea(
  nodes: readonly CapturedNode[],
  padding: number,
  viewport?: ParentNode,
): { x: number; y: number; width: number; height: number } {
  const nodesBox = flowNodesBounds(nodes);
  const box = viewport ? includeGardenImage(nodesBox, viewport) : nodesBox;
  return {
    x: box.x - padding,
    y: box.y - padding,
    width: Math.ceil(box.width + 2 * padding),
    height: Math.ceil(box.height + 2 * padding),
  };
}

/** The wanted pixel ratio, lowered so that a width × height image stays within the sizes a canvas can hold. */
export function fitPixelRatio(width: number, height: number, wanted: number): number {
  const bySide = MAX_CANVAS_SIDE / Math.max(width, height);
  const byArea = Math.sqrt(MAX_CANVAS_PIXELS / (width * height));
  return Math.min(wanted, bySide, byArea);
}

/** False for the parts of the canvas that belong to the screen only: connection handles and fold toggles. */
export function exportNodeFilter(node: HTMLElement): boolean {
  const classes = node.classList;
  return !classes || !LEFT_OUT_CLASSES.some((name) => classes.contains(name));
}

const EDGE_PATHS = '.react-flow__edge-path';
const EDGE_LAYERS = '.react-flow__edges > svg';

/**
 * Pins the edges of `to`, a copy of `from` (or `from` itself), to the export
 * area: each path's computed colour, width and fill from `from` written
 * inline, each edge SVG drawn over the area so nothing is clipped. All is read
 * before anything is written, so the page works out its styles once.
 */
export function pinEdges(from: Element, to: Element, area: { x: number; y: number; width: number; height: number }): void {
  const looks = Array.from(from.querySelectorAll<SVGPathElement>(EDGE_PATHS), (path) => {
    const computed = getComputedStyle(path);
    return [computed.stroke, computed.strokeWidth, computed.fill] as const;
  });
  to.querySelectorAll<SVGPathElement>(EDGE_PATHS).forEach((path, i) => {
    const look = looks[i];
    if (!look) return;
    [path.style.stroke, path.style.strokeWidth, path.style.fill] = look;
  });
  fitEdgeDrawings(to, area);
}

/** Draws each edge SVG of `to` over the whole area, so that nothing is clipped. */
export function fitEdgeDrawings(to: Element, area: { x: number; y: number; width: number; height: number }): void {
  for (const svg of to.querySelectorAll<SVGSVGElement>(EDGE_LAYERS)) {
    svg.setAttribute('viewBox', `${area.x} ${area.y} ${area.width} ${area.height}`);
    svg.setAttribute('width', String(area.width));
    svg.setAttribute('height', String(area.height));
    svg.style.left = `${area.x}px`;
    svg.style.top = `${area.y}px`;
  }
}

/** Sets the variables `names` of `from`'s computed style on `element`'s own style. */
function carryVariables(element: HTMLElement, from: CSSStyleDeclaration, names: readonly string[]): void {
  for (const name of names) {
    const value = from.getPropertyValue(name).trim();
    if (value) element.style.setProperty(name, value);
  }
}

/** Sets the page root's theme variables on `to`. */
function carryRootVariables(to: HTMLElement): void {
  carryVariables(to, getComputedStyle(document.documentElement), CAPTURED_ROOT_VARIABLES);
}

/**
 * Sets on `to`, a copy of the viewport `from` (or `from` itself), the page
 * root's theme variables, and on each of its diagrams that diagram's colour
 * variables on the page: a drawing's own style rules read them wherever its
 * copy is drawn.
 */
export function carryThemeVariables(from: HTMLElement, to: HTMLElement): void {
  carryRootVariables(to);
  const diagrams = Array.from(from.querySelectorAll<HTMLElement>('.ql-mermaid'), (diagram) => getComputedStyle(diagram));
  to.querySelectorAll<HTMLElement>('.ql-mermaid').forEach((diagram, i) => {
    if (diagrams[i]) carryVariables(diagram, diagrams[i], DIAGRAM_COLOUR_VARIABLES);
  });
}

/**
 * The map's image: the viewport captured over the nodes' box plus the
 * padding, at zoom 1; null when there are no nodes. With `drawn`, the copy's
 * nodes and edges are made from the canvas's records (see `copyFromRecords`),
 * else cloned from the page, which must then draw them all. A failed capture
 * rejects. Only the copy is changed, never the page.
 */
export async function exportFlowImage(
  format: MindImageFormat,
  nodes: readonly CapturedNode[],
  viewport: HTMLElement,
  options: FlowExportOptions = {},
  drawn?: DrawnMap,
): Promise<Blob | null> {
  if (nodes.length === 0) return null;
  const padding = options.padding ?? DEFAULT_PADDING;
  const area = exportArea(nodes, padding, viewport);
  const background = options.backgroundColor ?? '#ffffff';
  let at = performance.now();
  const css = await pageStyleText();
  at = captureStep('style sheet', at);
  const made = drawn ? await copyFromRecords(viewport, drawn) : undefined;
  const { svg, copy } = buildFlowSvg(viewport, { area, background, css }, made);
  at = captureStep('copy', at);
  if (made) {
    fitEdgeDrawings(copy, area);
    carryRootVariables(copy);
  } else {
    pinEdges(viewport, copy, area);
    carryThemeVariables(viewport, copy);
  }
  at = captureStep('edges and variables', at);
  // The page is read: a large map's thousands of nodes may go while the image is made.
  releaseWholeMap?.();
  await inlineImages(svg);
  at = captureStep('images', at);
  const text = new XMLSerializer().serializeToString(svg);
  captureStep('serialise', at);
  if (format === 'svg') return new Blob([text], { type: 'image/svg+xml' });
  const pixelRatio = fitPixelRatio(area.width, area.height, options.pixelRatio ?? DEFAULT_PIXEL_RATIO);
  return rasterizeSvgText({ text, width: area.width, height: area.height, pixelRatio, background });
}

/** The node boxes of the canvas's records, at their measured sizes. */
function capturedNodes(drawn: DrawnMap): CapturedNode[] {
  return drawn.records.map((record) => ({ position: record.position, measured: drawn.sizes.get(record.id) ?? record.measured }));
}

/**
 * The image of the map the canvas draws: `drawn` gives its records, edges and
 * sizes when asked, `showAll` draws it whole (see `withWholeMap`). A map whose
 * nodes draw from their records alone is captured from them, without drawing
 * it whole; the others are drawn whole and cloned. The garden goes in as its
 * vector drawing. The pointer shows the page busy meanwhile.
 */
export function exportMapImage(
  format: MindImageFormat,
  viewport: HTMLElement,
  drawn: () => DrawnMap,
  showAll: (on: boolean) => Promise<void>,
  options: FlowExportOptions = {},
): Promise<Blob | null> {
  const now = drawn();
  if (drawsFromRecords(now.records)) {
    return withBusyPointer(() => withVectorGarden(viewport, () => exportFlowImage(format, capturedNodes(now), viewport, options, now)));
  }
  // The records are read once the map is drawn whole: drawing may have measured some nodes anew.
  return withWholeMap(showAll, () => withVectorGarden(viewport, () => exportFlowImage(format, capturedNodes(drawn()), viewport, options)));
}

/** Set while `withWholeMap` runs a capture: lets the map go back to drawing what is in view. */
let releaseWholeMap: (() => void) | null = null;

/**
 * Runs a capture with every node of the map drawn: `showAll(true)` resolves
 * once a large map draws whole, and `showAll(false)` brings back drawing
 * what is in view as soon as the capture has its copy, or after a failure.
 * The pointer shows the page busy meanwhile.
 */
export async function withWholeMap<T>(showAll: (on: boolean) => Promise<void>, run: () => Promise<T>): Promise<T> {
  let released: Promise<void> | null = null;
  const release = () => (released ??= showAll(false));
  try {
    return await withBusyPointer(async () => {
      const at = performance.now();
      await showAll(true);
      captureStep('whole map drawn', at);
      releaseWholeMap = () => void release();
      return run();
    });
  } finally {
    releaseWholeMap = null;
    await release();
  }
}
