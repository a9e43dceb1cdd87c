// Node records of the canvas, made from a layout: the node's data, its
// classes, its colour and its place.
import type { CSSProperties } from 'react';
import type { Node } from '@xyflow/react';
import type { MindNode, NodeMetadata } from '../../document';
import { branchColor, formatNodeNumber, nodeNumbering } from '../core';
import { isStructuredDirection } from '../directions';
import type { LayoutNode, MindLayout, NodeSize } from '../layout';
import { flowerSideOf } from '../flowers/side';
import { handlesByNode } from './edges';
import type { MeasureItem } from './measure';
import { mindNodeClassName, type NodeLookFields } from './nodeClasses';
import type { NodeHtmlCache } from './nodeHtml';
import type { FullMindViewOptions, MindViewLabels } from './options';

/** What a node hands back to the view. */
export interface MindNodeActions {
  onToggle(id: string): void;
  onCheck(id: string): void;
  onRename(id: string, text: string): void;
  onOpenLink(href: string): void;
  onAnchor(anchorId: string): void;
  /** A node's drawn size; `editing` while its editor is open (the size is then not the body's). */
  onMeasure(id: string, size: NodeSize, editing: boolean): void;
  /** Keeps an open editor's commit where the document's pending edits are flushed; returns its removal. */
  registerFlush(flush: () => void): () => void;
  /** The editor of a node closed; the view drops the node's edit request. */
  onEditEnd(id: string): void;
}

/** The data of a node record. */
export interface MindNodeData extends NodeLookFields, Record<string, unknown> {
  topic: string;
  meta?: NodeMetadata;
  html: string;
  side: 1 | -1;
  parentId: string | null;
  branchIndex: number;
  radial: boolean;
  /** The connection points the node's edges join ("right-source", "left-target", ...); a node draws only these. */
  handles: string[];
  autoEdit: boolean;
  readOnly: boolean;
  labels: MindViewLabels;
  actions: MindNodeActions;
}

export type MindNodeRecord = Node<MindNodeData, 'mind'>;

/** Everything a node record depends on besides its layout node. */
export interface RecordContext {
  direction: string;
  options: FullMindViewOptions;
  labels: MindViewLabels;
  readOnly: boolean;
  selectedId: string | null;
  editRequest: string | null;
  html: NodeHtmlCache;
  actions: MindNodeActions;
  /** Flower mode: every node gets a bloom beside its label. */
  flowers?: boolean;
}

const NO_HANDLES: string[] = [];

function fishRoleOf(direction: string, depth: number): MindNodeData['fishRole'] {
  if (direction !== 'fishbone') return undefined;
  return depth === 0 ? 'head' : depth === 1 ? 'category' : 'cause';
}

/** The data of one laid-out node. */
export function nodeDataFor(node: LayoutNode, number: string, handles: string[], ctx: RecordContext): MindNodeData {
  const data: MindNodeData = {
    topic: node.obj.topic,
    html: ctx.html.htmlOf(node.obj),
    hasChildren: node.hasChildren,
    collapsed: node.collapsed,
    side: node.side,
    childSide: node.childSide,
    depth: node.depth,
    parentId: node.parentId,
    branchIndex: node.branchIndex,
    number,
    isRoot: node.depth === 0,
    circular: node.depth + 1 <= ctx.options.circularDepth,
    radial: ctx.direction === 'radial' && !ctx.flowers,
    boxed: isStructuredDirection(ctx.direction),
    handles,
    autoEdit: node.id === ctx.editRequest && !ctx.readOnly,
    readOnly: ctx.readOnly,
    labels: ctx.labels,
    actions: ctx.actions,
  };
  if (node.meta) data.meta = node.meta;
  const fishRole = fishRoleOf(ctx.direction, node.depth);
  if (fishRole) data.fishRole = fishRole;
  return data;
}

/** What the size of a node depends on, for measuring it ahead of drawing. */
export function measureItemOf(data: MindNodeData): MeasureItem {
  return { className: mindNodeClassName(data, false), html: data.html, number: data.number };
}

/**
 * What the drawn nodes without a size in `sizes` measure, ahead of their
 * layout: the nodes outside folded branches, with the classes their records
 * will have, so that a new node is measured before the map is laid out
 * rather than laid out twice.
 */
export function unsizedMeasureItems(
  root: MindNode,
  sizes: ReadonlyMap<string, NodeSize>,
  ctx: Pick<RecordContext, 'direction' | 'options' | 'html' | 'flowers'>,
): { id: string; item: MeasureItem }[] {
  const unsized: [MindNode, number][] = [];
  const pending: [MindNode, number][] = [[root, 0]];
  while (pending.length > 0) {
    const entry = pending.pop()!;
    const [node, depth] = entry;
    if (!sizes.has(node.id)) unsized.push(entry);
    if (node.expanded !== false) for (const child of node.children) pending.push([child, depth + 1]);
  }
  if (unsized.length === 0) return [];
  ctx.html.prime(unsized.map(([node]) => node));
  const numbers = ctx.options.showNodeNumbers ? nodeNumbering(root) : null;
  return unsized.map(([node, depth]) => {
    const look = {
      number: numbers ? formatNodeNumber(numbers.get(node.id)) : '',
      isRoot: depth === 0,
      circular: depth + 1 <= ctx.options.circularDepth,
      fishRole: fishRoleOf(ctx.direction, depth),
      depth,
      // Either side pads the label alike, so a guess measures true.
      flowerSide: ctx.flowers ? (depth === 0 ? ('top' as const) : ('left' as const)) : undefined,
    };
    return { id: node.id, item: { className: mindNodeClassName(look, false), html: ctx.html.htmlOf(node), number: look.number } };
  });
}

/** One record per laid-out node, carrying the sizes measured so far. */
export function buildNodeRecords(layout: MindLayout, sizes: ReadonlyMap<string, NodeSize>, ctx: RecordContext): MindNodeRecord[] {
  const numbers = ctx.options.showNodeNumbers && layout.nodes.length > 0 ? nodeNumbering(layout.nodes[0]!.obj) : null;
  const handles = handlesByNode(layout.edges);
  const places = ctx.flowers ? new Map(layout.nodes.map((node) => [node.id, node])) : null;
  const centreX = (id: string): number | undefined => {
    const place = places?.get(id);
    return place ? place.x + (sizes.get(id)?.width ?? 0) / 2 : undefined;
  };
  return layout.nodes.map((node) => {
    const number = numbers ? formatNodeNumber(numbers.get(node.id)) : '';
    const movable = !ctx.readOnly && node.depth > 0;
    const data = nodeDataFor(node, number, handles.get(node.id) ?? NO_HANDLES, ctx);
    if (places) data.flowerSide = flowerSideOf(ctx.direction, node, centreX, centreX(node.id)!);
    const record: MindNodeRecord = {
      id: node.id,
      type: 'mind',
      position: { x: node.x, y: node.y },
      data,
      draggable: movable,
      deletable: movable,
      selected: node.id === ctx.selectedId,
      style: { '--ql-accent': branchColor(node.branchIndex, ctx.options.themeColor, ctx.options.colorful) } as CSSProperties,
    };
    const size = sizes.get(node.id);
    if (size) record.measured = { width: size.width, height: size.height };
    return record;
  });
}

/** The records at their new places; every other field is kept. */
export function moveNodeRecords(records: readonly MindNodeRecord[], layout: MindLayout): MindNodeRecord[] {
  const places = new Map(layout.nodes.map((node) => [node.id, node]));
  return records.map((record) => {
    const place = places.get(record.id);
    if (!place || (place.x === record.position.x && place.y === record.position.y)) return record;
    return { ...record, position: { x: place.x, y: place.y } };
  });
}

/** The records with `selected` set on exactly the given node; records whose flag stays keep their identity. */
export function selectNodeRecords(records: readonly MindNodeRecord[], id: string | null): MindNodeRecord[] {
  return records.map((record) => {
    const selected = record.id === id;
    return Boolean(record.selected) === selected ? record : { ...record, selected };
  });
}
