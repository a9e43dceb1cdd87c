// A small read-only drawing of a Markdown text's mind map, as a detached SVG
// element: edges as paths under the nodes, nodes as HTML boxes inside the
// drawing. Sizes are estimated from the text, so nothing is measured.
import { MAP_TOPIC_CHARS, markdownToMindTree, topicsToHtml } from '../../document';
import type { MindNode } from '../../document/types';
import { isStructuredDirection, type MindDirection } from '../directions';
import { fishboneRunFromAngle, layoutMindTree, type AttachSide, type LayoutEdge, type LayoutNode, type NodeSize } from '../layout';
import { branchColor } from './branchColors';
import { estimateRadialSize, estimateTextWidth } from './sizeEstimate';

const SVG_NS = 'http://www.w3.org/2000/svg';
const XHTML_NS = 'http://www.w3.org/1999/xhtml';
/** Room around the nodes inside the view box. */
const MARGIN = 14;

/** Options of the static drawing; each falls back to its default when absent. */
export interface StaticMindMapOptions {
  /** Accent: the root's colour, and every branch's when `colorful` is off ("#4a7cf0"). */
  themeColor?: string;
  /** Branches in the palette's colours (true). */
  colorful?: boolean;
  /** Nodes at depth d are drawn as pills when d + 1 ≤ this (1). */
  circularDepth?: number;
  /** Fishbone bone angle in degrees (60). */
  fishboneAngle?: number;
  /** Class of the SVG element ("ql-static-svg"). */
  svgClass?: string;
  /** First class of every node box ("ql-static-node"). */
  nodeClass?: string;
  /** Root topic when the text does not open with a level-1 heading ("Mind Map"). */
  title?: string;
}

/** A node box: left edge, vertical centre, width and height. */
export interface StaticBox {
  x: number;
  y: number;
  w: number;
  h: number;
}

/**
 * Where an edge meets a box on `side`. Left and right ends sit on the centre
 * line when `centreLine` holds (structured directions, pill nodes), else on
 * the bottom line of an underlined node.
 */
export function staticAttachPoint(side: AttachSide, box: StaticBox, centreLine: boolean): [number, number] {
  const attachY = centreLine ? box.y : box.y + box.h / 2;
  switch (side) {
    case 'L':
      return [box.x, attachY];
    case 'R':
      return [box.x + box.w, attachY];
    case 'T':
      return [box.x + box.w / 2, box.y - box.h / 2];
    case 'B':
      return [box.x + box.w / 2, box.y + box.h / 2];
    default:
      return [box.x + box.w / 2, box.y];
  }
}

const point = ([x, y]: readonly [number, number]): string => `${x},${y}`;

/** A curve from s to t: vertical tangents for an edge leaving a top or bottom, horizontal ones otherwise. */
export function staticEdgePath(s: readonly [number, number], t: readonly [number, number], sourceSide: AttachSide): string {
  const [sx, sy] = s;
  const [tx, ty] = t;
  if (sourceSide === 'T' || sourceSide === 'B') {
    const r = (ty - sy) * 0.5;
    return `M ${point(s)} C ${point([sx, sy + r])} ${point([tx, ty - r])} ${point(t)}`;
  }
  const i = (tx - sx) * 0.5;
  return `M ${point(s)} C ${point([sx + i, sy])} ${point([tx - i, ty])} ${point(t)}`;
}

/** Path data of one edge between its two attach points, by the edge's kind. */
function edgePath(edge: LayoutEdge, s: [number, number], t: [number, number]): string {
  if (edge.kind === 'rib') {
    const boneX = (edge.baseX ?? s[0]) - Math.abs(t[1]) * (edge.runPerRise ?? 0.55);
    return `M ${point(t)} L ${point([boneX, t[1]])}`;
  }
  if (edge.kind === 'bone') return `M ${point(s)} L ${point([edge.baseX ?? s[0], s[1]])} L ${point(t)}`;
  if (edge.sourceSide === 'C') return `M ${point(s)} L ${point(t)}`;
  return staticEdgePath(s, t, edge.sourceSide);
}

/** Every node of the tree with its depth, parents before children, folded ones included. */
function withDepths(root: MindNode): [MindNode, number][] {
  const out: [MindNode, number][] = [];
  const pending: [MindNode, number][] = [[root, 0]];
  while (pending.length > 0) {
    const entry = pending.pop()!;
    out.push(entry);
    const children = entry[0].children ?? [];
    for (let i = children.length - 1; i >= 0; i--) pending.push([children[i]!, entry[1] + 1]);
  }
  return out;
}

/** The classes of a node box after the node class. */
function shapeClasses(node: LayoutNode, direction: MindDirection, circularDepth: number): string[] {
  const classes = [node.parentId === null ? 'root' : isStructuredDirection(direction) ? 'boxed' : node.depth + 1 <= circularDepth ? 'pill' : 'underline'];
  if (direction === 'fishbone') classes.push(node.depth === 0 ? 'fish-head' : node.depth === 1 ? 'fish-category' : 'fish-cause');
  if (direction === 'radial') classes.push('radial', `radial-${Math.min(node.depth, 2)}`);
  return classes;
}

/**
 * Draws the mind map of `markdown` laid out in `direction`, as an SVG
 * element not yet in the page, with its natural size in "width" and
 * "height" and a view box around all nodes. Errors reach the caller.
 */
export function renderStaticMindMapSvg(markdown: string, direction: MindDirection, options: StaticMindMapOptions = {}): SVGSVGElement {
  const themeColor = options.themeColor ?? '#4a7cf0';
  const colorful = options.colorful ?? true;
  const circularDepth = options.circularDepth ?? 1;
  const root = markdownToMindTree(markdown, options.title ?? 'Mind Map').nodeData;

  const radial = direction === 'radial';
  const sizes = new Map<string, NodeSize>();
  const lineWidths = new Map<string, number>();
  for (const [node, depth] of withDepths(root)) {
    if (radial) {
      const size = estimateRadialSize(node.topic, depth);
      sizes.set(node.id, size);
      lineWidths.set(node.id, size.lineWidth);
    } else {
      sizes.set(node.id, estimateTextWidth(node.topic));
    }
  }
  const layout = layoutMindTree(root, direction, sizes, {
    circularDepth,
    fishboneRunPerRise: fishboneRunFromAngle(options.fishboneAngle ?? 60),
  });

  const svg = document.createElementNS(SVG_NS, 'svg');
  svg.setAttribute('class', options.svgClass ?? 'ql-static-svg');
  const structured = isStructuredDirection(direction);
  const byId = new Map(layout.nodes.map((node) => [node.id, node]));
  const boxOf = (node: LayoutNode): StaticBox => {
    const size = sizes.get(node.id)!;
    return { x: node.x, y: node.y, w: size.width, h: size.height };
  };
  const attach = (node: LayoutNode, side: AttachSide) => staticAttachPoint(side, boxOf(node), structured || node.depth + 1 <= circularDepth);

  for (const edge of layout.edges) {
    const source = byId.get(edge.source);
    const target = byId.get(edge.target);
    if (!source || !target) continue;
    const path = document.createElementNS(SVG_NS, 'path');
    path.setAttribute('d', edgePath(edge, attach(source, edge.sourceSide), attach(target, edge.targetSide)));
    path.setAttribute('fill', 'none');
    path.setAttribute('stroke', branchColor(edge.branchIndex, themeColor, colorful));
    path.setAttribute('stroke-width', '2');
    svg.appendChild(path);
  }

  const html = topicsToHtml(layout.nodes.map((node) => node.obj.topic), MAP_TOPIC_CHARS);
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  layout.nodes.forEach((node, i) => {
    const box = boxOf(node);
    const boxTop = box.y - box.h / 2;
    const frame = document.createElementNS(SVG_NS, 'foreignObject');
    frame.setAttribute('x', String(box.x));
    frame.setAttribute('y', String(boxTop));
    frame.setAttribute('width', String(box.w));
    frame.setAttribute('height', String(box.h));
    const div = document.createElementNS(XHTML_NS, 'div') as HTMLDivElement;
    div.setAttribute('class', [options.nodeClass ?? 'ql-static-node', ...shapeClasses(node, direction, circularDepth)].join(' '));
    div.style.setProperty('--ql-node-color', node.parentId === null ? themeColor : branchColor(node.branchIndex, themeColor, colorful));
    // One span around the topic: as the only flex item it keeps the spaces between the topic's inline parts.
    div.innerHTML = radial ? `<span style="max-width:${lineWidths.get(node.id)!}px">${html[i]!}</span>` : `<span>${html[i]!}</span>`;
    frame.appendChild(div);
    svg.appendChild(frame);
    left = Math.min(left, box.x);
    top = Math.min(top, boxTop);
    right = Math.max(right, box.x + box.w);
    bottom = Math.max(bottom, boxTop + box.h);
  });

  if (layout.nodes.length > 0) {
    const width = right - left + 2 * MARGIN;
    const height = bottom - top + 2 * MARGIN;
    svg.setAttribute('viewBox', `${left - MARGIN} ${top - MARGIN} ${width} ${height}`);
    svg.setAttribute('width', String(Math.round(width)));
    svg.setAttribute('height', String(Math.round(height)));
  }
  return svg;
}
