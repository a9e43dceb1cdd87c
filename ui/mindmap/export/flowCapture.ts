// The graph canvas as an image: the export area around the nodes, the edges
// pinned to it, and the viewport captured at zoom 1 whatever the screen shows.
import { withBusyPointer } from '../../app/busyPointer';
import { DIAGRAM_COLOUR_VARIABLES } from '../../editor/diagramService';
import { buildFlowSvg, LEFT_OUT_CLASSES } from './capturedCopy';
import { includeGardenImage } from './gardenImage';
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

/**
 * Pins the edges to the export area: each path's computed colour and width
 * inline, each edge SVG drawn over the area so nothing is clipped. Returns
 * the undo.
 */
export function freezeEdgesForCapture(viewport: HTMLElement, area: { x: number; y: number; width: number; height: number }): () => void {
  const undo: Array<() => void> = [];
  const remember = (element: Element, attribute: string) => {
    const old = element.getAttribute(attribute);
    undo.push(() => (old === null ? element.removeAttribute(attribute) : element.setAttribute(attribute, old)));
  };
  for (const path of viewport.querySelectorAll<SVGPathElement>('.react-flow__edge-path')) {
    const computed = getComputedStyle(path);
    remember(path, 'style');
    path.style.stroke = computed.stroke;
    path.style.strokeWidth = computed.strokeWidth;
    path.style.fill = computed.fill;
  }
  for (const svg of viewport.querySelectorAll<SVGSVGElement>('.react-flow__edges > svg')) {
    for (const attribute of ['viewBox', 'width', 'height', 'style']) remember(svg, attribute);
    svg.setAttribute('viewBox', `${area.x} ${area.y} ${area.width} ${area.height}`);
    svg.setAttribute('width', String(area.width));
    svg.setAttribute('height', String(area.height));
    svg.style.left = `${area.x}px`;
    svg.style.top = `${area.y}px`;
  }
  return () => {
    for (const step of undo.reverse()) step();
  };
}

/** Sets the variables `names` of `from`'s computed style on `element`'s own style; returns the undo. */
function carryVariables(element: HTMLElement, from: CSSStyleDeclaration, names: readonly string[]): () => void {
  const old = element.getAttribute('style');
  for (const name of names) {
    const value = from.getPropertyValue(name).trim();
    if (value) element.style.setProperty(name, value);
  }
  return () => (old === null ? element.removeAttribute('style') : element.setAttribute('style', old));
}

/**
 * Sets, for the capture, the page root's theme variables on the viewport and
 * each diagram's colour variables on the diagram: a drawing's own style rules
 * read them wherever its copy is drawn. Returns the undo.
 */
export function carryThemeVariables(viewport: HTMLElement): () => void {
  const undo = [carryVariables(viewport, getComputedStyle(document.documentElement), CAPTURED_ROOT_VARIABLES)];
  for (const diagram of viewport.querySelectorAll<HTMLElement>('.ql-mermaid')) {
    undo.push(carryVariables(diagram, getComputedStyle(diagram), DIAGRAM_COLOUR_VARIABLES));
  }
  return () => {
    for (const step of undo.reverse()) step();
  };
}

/**
 * The map's image: the viewport captured over the nodes' box plus the
 * padding, at zoom 1; null when there are no nodes. A failed capture
 * rejects; the page is left as it was either way, and before the PNG is drawn.
 */
export async function exportFlowImage(
  format: MindImageFormat,
  nodes: readonly CapturedNode[],
  viewport: HTMLElement,
  options: FlowExportOptions = {},
): Promise<Blob | null> {
  if (nodes.length === 0) return null;
  const padding = options.padding ?? DEFAULT_PADDING;
  const area = exportArea(nodes, padding, viewport);
  const background = options.backgroundColor ?? '#ffffff';
  const css = await pageStyleText();
  let svg: SVGSVGElement;
  const undoEdges = freezeEdgesForCapture(viewport, area);
  let undoVariables = () => {};
  try {
    undoVariables = carryThemeVariables(viewport);
    svg = buildFlowSvg(viewport, { area, background, css });
  } finally {
    undoVariables();
    undoEdges();
  }
  await inlineImages(svg);
  const text = new XMLSerializer().serializeToString(svg);
  if (format === 'svg') return new Blob([text], { type: 'image/svg+xml' });
  const pixelRatio = fitPixelRatio(area.width, area.height, options.pixelRatio ?? DEFAULT_PIXEL_RATIO);
  return rasterizeSvgText({ text, width: area.width, height: area.height, pixelRatio, background });
}

/**
 * Runs a capture with every node of the map drawn: `showAll(true)` resolves
 * once a large map draws whole, and `showAll(false)` brings back drawing
 * what is in view, also after a failure. The pointer shows the page busy meanwhile.
 */
export async function withWholeMap<T>(showAll: (on: boolean) => Promise<void>, run: () => Promise<T>): Promise<T> {
  try {
    return await withBusyPointer(async () => {
      await showAll(true);
      return run();
    });
  } finally {
    await showAll(false);
  }
}
