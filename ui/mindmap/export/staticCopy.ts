// The map's nodes and edges for its image, made from the records and the
// measured sizes rather than from the page: a large map draws only what is in
// view, and drawing all of it first (thousands of node views mounted, each
// measured, each edge its own drawing) took most of an export's time. Each
// node is the element its view shows, placed as the canvas places it; each
// edge is the path the canvas draws between the connection points of its
// nodes, all edges in one drawing. The points sit where the canvas finds them
// on the page: from the node's size as laid out (not rounded, as the sizes
// are) and where the node's classes put each point in a box of that size.
// Radial nodes of inline text are sized into circles around it beside the
// map, as the canvas sizes them, and each copy takes its circle's size; a
// radial map with richer nodes is still drawn whole for its image.
import { getBezierPath, getSmoothStepPath, getStraightPath, Position, type Edge } from '@xyflow/react';
import { escapeHtml } from '../../document';
import { DIAGRAM_COLOUR_VARIABLES } from '../../editor/diagramService';
import { renderPendingMermaid } from '../diagramSlot';
import type { NodeSize } from '../layout';
import { fishbonePath, type FishboneEdgeData } from '../canvas/edges';
import { CIRCLES_LAYER, closesItself, nodeElementFor, nodeMarkupFor, sizeCirclesIn, type MeasureItem } from '../canvas/measure';
import { mindNodeClassName } from '../canvas/nodeClasses';
import type { MindNodeRecord } from '../canvas/records';
import { captureStep } from './captureSteps';

/** What the canvas draws: its node and edge records and the nodes' sizes. */
export interface DrawnMap {
  records: readonly MindNodeRecord[];
  edges: readonly Edge[];
  sizes: ReadonlyMap<string, NodeSize>;
}

/**
 * True when every node of the map can be drawn from its record: each has a
 * size to be placed by (a node never measured has not), and no radial node
 * holds more than inline text. A circle around a table, a diagram or a picture
 * is sized on the page as its content comes in, so the copy could not size
 * it as the page shows it.
 */
export function drawsFromRecords(drawn: DrawnMap): boolean {
  return drawn.records.every(
    (record) =>
      (drawn.sizes.has(record.id) || record.measured?.width !== undefined) &&
      (!record.data.radial || (closesItself(record.data.html) && !/<img\b/i.test(record.data.html))),
  );
}

const SVG_NS = 'http://www.w3.org/2000/svg';
/** The point names of the node views and the side each is drawn on, as the canvas reads them. */
const POINTS: Readonly<Record<string, Position>> = {
  left: Position.Left,
  right: Position.Right,
  top: Position.Top,
  bottom: Position.Bottom,
  center: Position.Left,
};
/** The canvas lifts a selected node over the others by this much. */
const SELECTED_Z = 1000;


/** Where a connection point sits in its node: its corner's offset is `x0 + xw·width`, `y0 + yh·height`. */
interface PointPlace {
  x0: number;
  xw: number;
  y0: number;
  yh: number;
}

/** The two box sizes the points are found at: their places are linear in the node's size. */
const PROBE_SIZES = [
  { width: 120, height: 40 },
  { width: 260, height: 100 },
] as const;

/** The sizes a radial node's circle sizing wrote: the circle's side and its body's width. */
interface CircleLook {
  side: string;
  body: string;
}

/** What the layout beside the map tells: each node's size as laid out, each circle's look, each class list's point places, a diagram's colours. */
interface Measured {
  boxes: Map<string, NodeSize>;
  circles: Map<string, CircleLook>;
  places: Map<string, Map<string, PointPlace>>;
  diagram: Map<string, string>;
}

/** One node of each class list at each probe size with every point, and a diagram in a node. */
function probeElements(classNames: ReadonlySet<string>): { probes: HTMLElement; boxes: Map<string, HTMLElement[]>; diagram: HTMLElement } {
  const probes = document.createElement('div');
  probes.className = 'react-flow__nodes';
  const boxes = new Map<string, HTMLElement[]>();
  for (const className of classNames) {
    const wrappers = PROBE_SIZES.map(({ width, height }) => {
      const wrapper = document.createElement('div');
      wrapper.className = 'react-flow__node react-flow__node-mind';
      wrapper.style.cssText = 'position: absolute; left: 0; top: 0';
      const node = wrapper.appendChild(document.createElement('div'));
      node.className = className;
      node.style.cssText = `width: ${width}px; height: ${height}px; min-width: 0; min-height: 0; max-width: none; max-height: none`;
      for (const [name, position] of Object.entries(POINTS)) {
        const point = node.appendChild(document.createElement('div'));
        point.className = `react-flow__handle react-flow__handle-${position} nodrag nopan rf-handle rf-handle-${name} source`;
        point.dataset.point = name;
      }
      return probes.appendChild(wrapper);
    });
    boxes.set(className, wrappers);
  }
  const diagramNode = probes.appendChild(document.createElement('div'));
  diagramNode.className = 'rf-mind-node';
  const diagram = diagramNode.appendChild(document.createElement('div'));
  diagram.className = 'ql-mermaid';
  return { probes, boxes, diagram };
}

/** Each point's place in boxes of one class list, from where the points sit in its two probes. */
function placesIn(wrappers: readonly HTMLElement[]): Map<string, PointPlace> {
  const found = wrappers.map((wrapper, i) => {
    const box = wrapper.getBoundingClientRect();
    // Rectangles are in screen pixels: a scaled ancestor scales them all alike.
    const scale = box.width / PROBE_SIZES[i]!.width || 1;
    return new Map(
      Array.from(wrapper.querySelectorAll<HTMLElement>('[data-point]'), (point) => {
        const rect = point.getBoundingClientRect();
        return [point.dataset.point!, { x: (rect.left - box.left) / scale, y: (rect.top - box.top) / scale }] as const;
      }),
    );
  });
  const [a, b] = PROBE_SIZES;
  const places = new Map<string, PointPlace>();
  for (const name of Object.keys(POINTS)) {
    const [p, q] = [found[0]!.get(name)!, found[1]!.get(name)!];
    const xw = (q.x - p.x) / (b.width - a.width);
    const yh = (q.y - p.y) / (b.height - a.height);
    places.set(name, { x0: p.x - xw * a.width, xw, y0: p.y - yh * a.height, yh });
  }
  return places;
}

/**
 * Lays out every node once beside the map, in a copy of its hidden measuring
 * layer (the nodes stacked in flow as wide as their content, which lays
 * thousands out far faster than placing each), with its diagrams drawn and
 * its pictures decoded, together with the point probes; reads each node's
 * size and each class list's point places. All is written before anything is
 * read, and the layer is taken out again.
 */
async function measureBeside(viewport: HTMLElement, drawn: DrawnMap, items: ReadonlyMap<string, MeasureItem>): Promise<Measured> {
  const template = viewport.closest('.rf-pane')?.querySelector<HTMLElement>(':scope > .rf-measure-layer');
  const layer = (template?.cloneNode(false) as HTMLElement | undefined) ?? document.createElement('div');
  if (!template) layer.style.cssText = 'position: absolute; left: 0; top: 0; width: 0; height: 0; overflow: visible; visibility: hidden';
  (template?.parentElement ?? viewport.parentElement ?? viewport).appendChild(layer);
  try {
    // A node without a badge may be one element, node and body at once, where its body is a plain block.
    const flat = layer.closest('.rf-dir-radial') === null;
    const markup: string[] = [];
    const ids: string[] = [];
    const alone: [string, MeasureItem][] = [];
    const circles: number[] = [];
    for (const record of drawn.records) {
      const item = items.get(record.id)!;
      if (closesItself(item.html)) {
        if (item.radial) circles.push(ids.length);
        markup.push(nodeMarkupFor(item, false, flat && !item.radial));
        ids.push(record.id);
      } else {
        alone.push([record.id, item]);
      }
    }
    layer.innerHTML = markup.join('');
    for (const [id, item] of alone) {
      if (item.radial) circles.push(ids.length);
      layer.appendChild(nodeElementFor(document, item));
      ids.push(id);
    }
    layer.classList.toggle(CIRCLES_LAYER, circles.length > 0);
    const { probes, boxes: probeBoxes, diagram } = probeElements(new Set(Array.from(items.values(), (item) => item.className)));
    layer.appendChild(probes);
    await renderPendingMermaid(layer);
    // A picture not yet decoded takes no room, and its node's points would sit too high.
    await Promise.all(Array.from(layer.querySelectorAll('img'), (img) => img.decode?.().catch(() => undefined)));
    if (circles.length > 0) sizeCirclesIn(layer, circles);
    const nodes = layer.children;
    const circleLooks = new Map<string, CircleLook>();
    for (const i of circles) {
      const node = nodes[i] as HTMLElement;
      const body = node.querySelector<HTMLElement>(':scope > .rf-mind-body');
      circleLooks.set(ids[i]!, { side: node.style.width, body: body?.style.width ?? '' });
    }
    const boxes = new Map<string, NodeSize>();
    ids.forEach((id, i) => {
      const rect = (nodes[i] as HTMLElement).getBoundingClientRect();
      boxes.set(id, { width: rect.width, height: rect.height });
    });
    const places = new Map(Array.from(probeBoxes, ([className, wrappers]) => [className, placesIn(wrappers)]));
    const style = getComputedStyle(diagram);
    const colours = new Map<string, string>();
    for (const name of DIAGRAM_COLOUR_VARIABLES) {
      const value = style.getPropertyValue(name).trim();
      if (value) colours.set(name, value);
    }
    return { boxes, circles: circleLooks, places, diagram: colours };
  } finally {
    layer.remove();
  }
}

/** The class list of a record's node element. */
function classNameOf(record: MindNodeRecord): string {
  return mindNodeClassName(record.data, Boolean(record.selected));
}

/** Where the canvas puts a node's top-left corner: its record gives its left edge and vertical centre. */
function cornerOf(record: MindNodeRecord, sizes: ReadonlyMap<string, NodeSize>): { x: number; y: number; size: NodeSize } {
  const size = sizes.get(record.id) ?? { width: record.measured?.width ?? 0, height: record.measured?.height ?? 0 };
  return { x: record.position.x, y: record.position.y - size.height * 0.5, size };
}

/** The style text of a node's wrapper, as the canvas writes it. */
function wrapperStyle(record: MindNodeRecord, x: number, y: number): string {
  const parts = [`z-index: ${record.selected ? SELECTED_Z : 0}`, `transform: translate(${x}px,${y}px)`, 'pointer-events: all', 'visibility: visible'];
  for (const [name, value] of Object.entries(record.style ?? {})) {
    if (name.startsWith('--')) parts.push(`${name}: ${String(value)}`);
  }
  return escapeHtml(parts.join('; '));
}


/**
 * Fills the node layer with each record's node, as its view draws it when not
 * edited and without its screen-only parts, in its wrapper at its place.
 * Nodes whose HTML closes itself are parsed together as one string; the rest
 * are built one by one. Diagrams are drawn into their nodes.
 */
async function fillNodeLayer(layer: HTMLElement, drawn: DrawnMap, items: ReadonlyMap<string, MeasureItem>, circles: ReadonlyMap<string, CircleLook>): Promise<void> {
  const markup: string[] = [];
  const alone: [number, MeasureItem][] = [];
  drawn.records.forEach((record, i) => {
    const { x, y } = cornerOf(record, drawn.sizes);
    const classes = ['react-flow__node', 'react-flow__node-mind', 'selectable'];
    if (record.draggable) classes.push('draggable');
    if (record.selected) classes.push('selected');
    const item = items.get(record.id)!;
    const inner = closesItself(item.html) ? nodeMarkupFor(item) : '';
    if (inner === '') alone.push([i, item]);
    markup.push(`<div class="${classes.join(' ')}" data-id="${escapeHtml(record.id)}" style="${wrapperStyle(record, x, y)}">${inner}</div>`);
  });
  layer.innerHTML = markup.join('');
  const wrappers = layer.children;
  for (const [i, item] of alone) wrappers[i]!.appendChild(nodeElementFor(document, item));
  if (circles.size > 0) {
    drawn.records.forEach((record, i) => {
      const look = circles.get(record.id);
      const node = wrappers[i]!.firstElementChild as HTMLElement | null;
      if (!look || !node) return;
      node.style.width = look.side;
      node.style.height = look.side;
      const body = node.querySelector<HTMLElement>(':scope > .rf-mind-body');
      if (body && look.body) body.style.width = look.body;
    });
  }
  await renderPendingMermaid(layer);
}

/** The point where an edge joins a node at its point `handle` ("right-source"), as the canvas finds it: the middle of the side the point faces. */
function pointAt(record: MindNodeRecord, handle: string | null | undefined, drawn: DrawnMap, measured: Measured): { x: number; y: number; position: Position } {
  const corner = cornerOf(record, drawn.sizes);
  const name = handle ? handle.slice(0, handle.lastIndexOf('-')) : 'left';
  const position = POINTS[name] ?? Position.Left;
  const place = measured.places.get(classNameOf(record))?.get(name);
  const box = measured.boxes.get(record.id) ?? corner.size;
  const x = corner.x + (place ? place.x0 + place.xw * box.width : 0);
  const y = corner.y + (place ? place.y0 + place.yh * box.height : 0);
  // The points are one unit square.
  switch (position) {
    case Position.Top:
      return { x: x + 0.5, y, position };
    case Position.Right:
      return { x: x + 1, y: y + 0.5, position };
    case Position.Bottom:
      return { x: x + 0.5, y: y + 1, position };
    default:
      return { x, y: y + 0.5, position };
  }
}

/** The path the canvas draws for an edge of `type` between two points. */
function edgePath(edge: Edge, s: ReturnType<typeof pointAt>, t: ReturnType<typeof pointAt>): string {
  const ends = { sourceX: s.x, sourceY: s.y, targetX: t.x, targetY: t.y };
  switch (edge.type) {
    case 'fishbone':
      return fishbonePath(s.x, s.y, t.x, t.y, edge.data as Partial<FishboneEdgeData> | undefined);
    case 'straight':
      return getStraightPath(ends)[0];
    case 'smoothstep':
      return getSmoothStepPath({ ...ends, sourcePosition: s.position, targetPosition: t.position })[0];
    default:
      return getBezierPath({ ...ends, sourcePosition: s.position, targetPosition: t.position })[0];
  }
}

/** The style text of an edge's path, from its record. */
function edgeStyle(edge: Edge): string {
  return Object.entries(edge.style ?? {})
    .map(([name, value]) => `${name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}: ${String(value)}`)
    .join('; ');
}

/** The markup of every edge, in the canvas's order, each in a group with the classes the canvas gives it. */
function edgesMarkup(drawn: DrawnMap, measured: Measured): string {
  const byId = new Map(drawn.records.map((record) => [record.id, record]));
  const markup: string[] = [];
  for (const edge of drawn.edges) {
    const [source, target] = [byId.get(edge.source), byId.get(edge.target)];
    if (!source || !target) continue;
    const s = pointAt(source, edge.sourceHandle, drawn, measured);
    const t = pointAt(target, edge.targetHandle, drawn, measured);
    const classes = ['react-flow__edge', `react-flow__edge-${edge.type ?? 'default'}`];
    if (edge.className) classes.push(edge.className);
    if (edge.selected) classes.push('selected');
    const style = edgeStyle(edge);
    markup.push(
      `<g class="${escapeHtml(classes.join(' '))}" data-id="${escapeHtml(edge.id)}">` +
        `<path d="${escapeHtml(edgePath(edge, s, t))}" fill="none" class="react-flow__edge-path"${style ? ` style="${escapeHtml(style)}"` : ''}/></g>`,
    );
  }
  return markup.join('');
}

/** Where the edges go in the copy's drawing of them: they are put in as text once the copy is written out. */
export const EDGES_PLACE = 'map edges';

/**
 * A copy of the viewport whose node and edge layers are made from `drawn`
 * instead of cloned from the page; its other layers (the garden) are cloned.
 * The edges are given apart, as the markup that goes where the copy's one
 * edge drawing holds the comment `EDGES_PLACE`: thousands of paths written
 * as text need not be parsed into the copy only to be written out again.
 */
export async function copyFromRecords(viewport: HTMLElement, drawn: DrawnMap): Promise<{ copy: HTMLElement; edges: string }> {
  const items = new Map<string, MeasureItem>(
    drawn.records.map((record) => [record.id, { className: classNameOf(record), html: record.data.html, number: record.data.number, radial: record.data.radial }]),
  );
  let at = performance.now();
  const measured = await measureBeside(viewport, drawn, items);
  at = captureStep('node sizes', at);
  const copy = viewport.cloneNode(false) as HTMLElement;
  let edges = '';
  for (const child of Array.from(viewport.children)) {
    if (child.classList.contains('react-flow__nodes')) {
      const layer = child.cloneNode(false) as HTMLElement;
      await fillNodeLayer(layer, drawn, items, measured.circles);
      // A drawing's own rules read its colours wherever its copy is drawn.
      for (const element of layer.querySelectorAll<HTMLElement>('.ql-mermaid')) {
        for (const [name, value] of measured.diagram) element.style.setProperty(name, value);
      }
      copy.appendChild(layer);
      at = captureStep('nodes', at);
    } else if (child.classList.contains('react-flow__edges')) {
      const layer = child.cloneNode(false) as HTMLElement;
      const markers = child.querySelector(':scope > .react-flow__marker');
      if (markers) layer.appendChild(markers.cloneNode(true));
      const drawing = layer.appendChild(document.createElementNS(SVG_NS, 'svg'));
      drawing.style.zIndex = '0';
      drawing.appendChild(document.createComment(EDGES_PLACE));
      edges = edgesMarkup(drawn, measured);
      copy.appendChild(layer);
      at = captureStep('edges', at);
    } else {
      copy.appendChild(child.cloneNode(true));
    }
  }
  return { copy, edges };
}
