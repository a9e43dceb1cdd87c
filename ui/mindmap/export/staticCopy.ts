// The map's nodes and edges for its image, made from the records and the
// measured sizes rather than from the page: a large map draws only what is in
// view, and drawing all of it first (thousands of node views mounted, each
// measured, each edge its own drawing) took most of an export's time. Each
// node is the element its view shows, placed as the canvas places it; each
// edge is the path the canvas draws between the points the node's classes
// put its connection points at, all edges in one drawing. Radial nodes size
// their circles by laying out their text, so a radial map is still drawn
// whole for its image.
import { getBezierPath, getSmoothStepPath, getStraightPath, Position, type Edge } from '@xyflow/react';
import { escapeHtml } from '../../document';
import { DIAGRAM_COLOUR_VARIABLES } from '../../editor/diagramService';
import { renderPendingMermaid } from '../diagramSlot';
import type { NodeSize } from '../layout';
import { fishbonePath, type FishboneEdgeData } from '../canvas/edges';
import { closesItself, nodeElementFor, nodeMarkupFor } from '../canvas/measure';
import { mindNodeClassName } from '../canvas/nodeClasses';
import type { MindNodeRecord } from '../canvas/records';

/** What the canvas draws: its node and edge records and the nodes' sizes. */
export interface DrawnMap {
  records: readonly MindNodeRecord[];
  edges: readonly Edge[];
  sizes: ReadonlyMap<string, NodeSize>;
}

/** True when every node of the map can be drawn from its record: none sizes a circle around its text. */
export function drawsFromRecords(records: readonly MindNodeRecord[]): boolean {
  return !records.some((record) => record.data.radial);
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

/** The two node sizes the points are found at: their places are linear in the node's size. */
const PROBE_SIZES = [
  { width: 120, height: 40 },
  { width: 260, height: 100 },
] as const;

/**
 * Where each point name sits in nodes of each class list, found by laying
 * out, beside `viewport` (so the rules of its ancestors apply), one node of
 * each class list at two sizes with every point; and the colour variables a
 * diagram inside a node takes. All is written before anything is read.
 */
function probePoints(viewport: HTMLElement, classNames: ReadonlySet<string>): { places: Map<string, Map<string, PointPlace>>; diagram: Map<string, string> } {
  const layer = document.createElement('div');
  layer.className = 'react-flow__nodes';
  layer.setAttribute('aria-hidden', 'true');
  layer.style.cssText = 'position: absolute; left: 0; top: 0; visibility: hidden; pointer-events: none; transform: none';
  const names = Object.keys(POINTS);
  const probes: { className: string; wrappers: HTMLElement[] }[] = [];
  for (const className of classNames) {
    const wrappers = PROBE_SIZES.map(({ width, height }) => {
      const wrapper = document.createElement('div');
      wrapper.className = 'react-flow__node react-flow__node-mind';
      wrapper.style.cssText = 'position: absolute; left: 0; top: 0';
      const node = document.createElement('div');
      node.className = className;
      node.style.cssText = `width: ${width}px; height: ${height}px; min-width: 0; min-height: 0; max-width: none; max-height: none`;
      for (const name of names) {
        const point = document.createElement('div');
        point.className = `react-flow__handle react-flow__handle-${POINTS[name]} nodrag nopan rf-handle rf-handle-${name} source`;
        point.dataset.point = name;
        node.appendChild(point);
      }
      wrapper.appendChild(node);
      layer.appendChild(wrapper);
      return wrapper;
    });
    probes.push({ className, wrappers });
  }
  const diagramNode = document.createElement('div');
  diagramNode.className = 'rf-mind-node';
  const diagram = document.createElement('div');
  diagram.className = 'ql-mermaid';
  diagramNode.appendChild(diagram);
  layer.appendChild(diagramNode);
  (viewport.parentElement ?? viewport).appendChild(layer);
  try {
    const places = new Map<string, Map<string, PointPlace>>();
    for (const { className, wrappers } of probes) {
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
      const byName = new Map<string, PointPlace>();
      for (const name of names) {
        const [p, q] = [found[0]!.get(name)!, found[1]!.get(name)!];
        const xw = (q.x - p.x) / (b.width - a.width);
        const yh = (q.y - p.y) / (b.height - a.height);
        byName.set(name, { x0: p.x - xw * a.width, xw, y0: p.y - yh * a.height, yh });
      }
      places.set(className, byName);
    }
    const style = getComputedStyle(diagram);
    const colours = new Map<string, string>();
    for (const name of DIAGRAM_COLOUR_VARIABLES) {
      const value = style.getPropertyValue(name).trim();
      if (value) colours.set(name, value);
    }
    return { places, diagram: colours };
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
 * The node layer's elements: each record's node, as its view draws it when
 * not edited and without its screen-only parts, in its wrapper at its place.
 * Nodes whose HTML closes itself are parsed together as one string; the rest
 * are built one by one. Diagrams are drawn into their nodes.
 */
async function fillNodeLayer(layer: HTMLElement, drawn: DrawnMap): Promise<void> {
  const markup: string[] = [];
  const alone: [number, MindNodeRecord][] = [];
  drawn.records.forEach((record, i) => {
    const { x, y } = cornerOf(record, drawn.sizes);
    const classes = ['react-flow__node', 'react-flow__node-mind', 'selectable'];
    if (record.draggable) classes.push('draggable');
    if (record.selected) classes.push('selected');
    const item = { className: classNameOf(record), html: record.data.html, number: record.data.number };
    const inner = closesItself(item.html) ? nodeMarkupFor(item) : '';
    if (inner === '') alone.push([i, record]);
    markup.push(`<div class="${classes.join(' ')}" data-id="${escapeHtml(record.id)}" style="${wrapperStyle(record, x, y)}">${inner}</div>`);
  });
  layer.innerHTML = markup.join('');
  const wrappers = layer.children;
  for (const [i, record] of alone) {
    wrappers[i]!.appendChild(nodeElementFor(document, { className: classNameOf(record), html: record.data.html, number: record.data.number }));
  }
  await renderPendingMermaid(layer);
}

/** The points a node's edge joins: the corner of each named point as the canvas finds it, turned into the point it draws from. */
function pointAt(corner: { x: number; y: number; size: NodeSize }, place: PointPlace | undefined, name: string): { x: number; y: number; position: Position } {
  const position = POINTS[name] ?? Position.Left;
  const x = corner.x + (place ? place.x0 + place.xw * corner.size.width : 0);
  const y = corner.y + (place ? place.y0 + place.yh * corner.size.height : 0);
  // The points are one unit square; the canvas joins the middle of the side they face.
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

/** The name of a point ("right-source" names the point "right"). */
function pointName(handle: string | null | undefined): string {
  if (!handle) return 'left';
  return handle.slice(0, handle.lastIndexOf('-'));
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

/** One drawing of every edge, in the canvas's order, each in a group with the classes the canvas gives it. */
function edgeDrawing(drawn: DrawnMap, places: Map<string, Map<string, PointPlace>>): SVGSVGElement {
  const byId = new Map(drawn.records.map((record) => [record.id, record]));
  const markup: string[] = [];
  for (const edge of drawn.edges) {
    const [source, target] = [byId.get(edge.source), byId.get(edge.target)];
    if (!source || !target) continue;
    const [from, to] = [pointName(edge.sourceHandle), pointName(edge.targetHandle)];
    const s = pointAt(cornerOf(source, drawn.sizes), places.get(classNameOf(source))?.get(from), from);
    const t = pointAt(cornerOf(target, drawn.sizes), places.get(classNameOf(target))?.get(to), to);
    const classes = ['react-flow__edge', `react-flow__edge-${edge.type ?? 'default'}`];
    if (edge.className) classes.push(edge.className);
    if (edge.selected) classes.push('selected');
    const style = edgeStyle(edge);
    markup.push(
      `<g class="${escapeHtml(classes.join(' '))}" data-id="${escapeHtml(edge.id)}">` +
        `<path d="${escapeHtml(edgePath(edge, s, t))}" fill="none" class="react-flow__edge-path"${style ? ` style="${escapeHtml(style)}"` : ''}/></g>`,
    );
  }
  const svg = document.createElementNS(SVG_NS, 'svg');
  svg.style.zIndex = '0';
  svg.innerHTML = markup.join('');
  return svg;
}

/**
 * A copy of the viewport whose node and edge layers are made from `drawn`
 * instead of cloned from the page; its other layers (the garden) are cloned.
 */
export async function copyFromRecords(viewport: HTMLElement, drawn: DrawnMap): Promise<HTMLElement> {
  const classNames = new Set(drawn.records.map(classNameOf));
  const { places, diagram } = probePoints(viewport, classNames);
  const copy = viewport.cloneNode(false) as HTMLElement;
  for (const child of Array.from(viewport.children)) {
    if (child.classList.contains('react-flow__nodes')) {
      const layer = child.cloneNode(false) as HTMLElement;
      await fillNodeLayer(layer, drawn);
      // A drawing's own rules read its colours wherever its copy is drawn.
      for (const element of layer.querySelectorAll<HTMLElement>('.ql-mermaid')) {
        for (const [name, value] of diagram) element.style.setProperty(name, value);
      }
      copy.appendChild(layer);
    } else if (child.classList.contains('react-flow__edges')) {
      const layer = child.cloneNode(false) as HTMLElement;
      const markers = child.querySelector(':scope > .react-flow__marker');
      if (markers) layer.appendChild(markers.cloneNode(true));
      layer.appendChild(edgeDrawing(drawn, places));
      copy.appendChild(layer);
    } else {
      copy.appendChild(child.cloneNode(true));
    }
  }
  return copy;
}
