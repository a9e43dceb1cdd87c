// The graph canvas as an image: the export area around the nodes, the edges
// pinned to it, and the viewport captured at zoom 1 whatever the screen shows.
import { withBusyPointer } from '../../app/busyPointer';
import { buildFlowSvg } from './capturedCopy';
import { carryRootVariables, carryThemeVariables, fitEdgeDrawings, pinEdges } from './copyLooks';
import { captureStep } from './captureSteps';
import { includeGardenImage } from './gardenImage';
import { withVectorGarden } from '../flowers/vectorGarden';
import { copyFromRecords, drawsFromRecords, EDGES_PLACE, type DrawnMap } from './staticCopy';
import { rasterizeSvgText } from './svgRaster';
import { inlineImages, pageStyleText } from './imageParts';

export { BUSY_CLASS } from '../../app/busyPointer';
export { CAPTURED_ROOT_VARIABLES, carryThemeVariables, exportNodeFilter, pinEdges } from './copyLooks';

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
  const { svg, copy } = buildFlowSvg(viewport, { area, background, css }, made?.copy);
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
  const written = new XMLSerializer().serializeToString(svg);
  const text = made ? written.replace(`<!--${EDGES_PLACE}-->`, () => made.edges) : written;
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
  if (drawsFromRecords(now)) {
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
