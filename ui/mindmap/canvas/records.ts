// Node records of the canvas, made from a layout: the node's data, its
// classes, its colour and its place.
import type { CSSProperties } from 'react';
import type { Node } from '@xyflow/react';
import type { MindNode, NodeMetadata, TaskState } from '../../document';
import { branchColor, formatNodeNumber, nodeNumbering } from '../core';
import { isStructuredDirection } from '../directions';
import type { LayoutNode, MindLayout, NodeSize } from '../layout';
import { flowerSideOf } from '../flowers/side';
import { handlesByIndex } from './edges';
import type { PreviousRecords } from './previous';
import type { MeasureItem } from './measure';
import { mindNodeClassName, type NodeLookFields } from './nodeClasses';
import { RECORD_DEPTH, sameValue } from './reuse';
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
  builtData.add(data);
  topicWhenMade.set(node.obj, node.obj.topic);
  return data;
}

/**
 * The topic each tree node had when its record's data was last made here. A
 * node renamed since (on the map, or by a body that kept the tree's shape)
 * still has the size of its old topic, so it is measured again ahead of the
 * layout, which then runs once rather than again after the records.
 */
const topicWhenMade = new WeakMap<MindNode, string>();

function renamedSinceMade(node: MindNode): boolean {
  const topic = topicWhenMade.get(node);
  return topic !== undefined && topic !== node.topic;
}

const itemsByData = new WeakMap<MindNodeData, MeasureItem>();

/** What the size of a node depends on, for measuring it ahead of drawing; the same item for the same data. */
export function measureItemOf(data: MindNodeData): MeasureItem {
  let item = itemsByData.get(data);
  if (!item) {
    item = { className: mindNodeClassName(data, false), html: data.html, number: data.number, radial: data.radial };
    itemsByData.set(data, item);
  }
  return item;
}

/**
 * What the drawn nodes without a size in `sizes` measure, ahead of their
 * layout: the nodes outside folded branches, with the classes their records
 * will have, so that a new node is measured before the map is laid out
 * rather than laid out twice. A node renamed since its record was made counts
 * as one without a size.
 */
export function unsizedMeasureItems(
  root: MindNode,
  sizes: ReadonlyMap<string, NodeSize>,
  ctx: Pick<RecordContext, 'direction' | 'options' | 'html' | 'flowers'>,
): { id: string; item: MeasureItem }[] {
  const unsized = unsizedNodes(root, sizes);
  if (unsized.length === 0) return [];
  ctx.html.prime(unsized.map(([node]) => node));
  return measureItemsOf(unsized, ctx.options.showNodeNumbers ? nodeNumbering(root) : null, ctx);
}

/** The drawn nodes (outside folded branches) without a size in `sizes`, each with its depth, in pre-order. */
export function unsizedNodes(root: MindNode, sizes: ReadonlyMap<string, NodeSize>): [MindNode, number][] {
  const unsized: [MindNode, number][] = [];
  // Two stacks rather than one of pairs: a large map is walked on every build, mostly to find nothing.
  const pending: MindNode[] = [root];
  const depths: number[] = [0];
  while (pending.length > 0) {
    const node = pending.pop()!;
    const depth = depths.pop()!;
    if (!sizes.has(node.id) || renamedSinceMade(node)) unsized.push([node, depth]);
    if (node.expanded !== false) {
      for (const child of node.children) {
        pending.push(child);
        depths.push(depth + 1);
      }
    }
  }
  return unsized;
}

/**
 * What nodes found by `unsizedNodes` measure, their topics' HTML already in
 * `ctx.html`; `numbers` is the map's numbering when it shows node numbers.
 */
export function measureItemsOf(
  unsized: readonly (readonly [MindNode, number])[],
  numbers: ReturnType<typeof nodeNumbering> | null,
  ctx: Pick<RecordContext, 'direction' | 'options' | 'html' | 'flowers'>,
): { id: string; item: MeasureItem }[] {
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
    const radial = ctx.direction === 'radial' && !ctx.flowers;
    return { id: node.id, item: { className: mindNodeClassName(look, false), html: ctx.html.htmlOf(node), number: look.number, radial } };
  });
}

/** Data objects made by `nodeDataFor` here: never changed after, so their keys are known. */
const builtData = new WeakSet<MindNodeData>();

/** The shallow equality the records' reuse has always used for metadata: the same keys, the same values. */
function sameMeta(a: NodeMetadata | undefined, b: NodeMetadata | undefined): boolean {
  if (a === b) return true;
  if (a === undefined || b === undefined) return false;
  let count = 0;
  for (const key in a) {
    count++;
    if (!Object.hasOwn(b, key) || !Object.is(a[key as keyof NodeMetadata], b[key as keyof NodeMetadata])) return false;
  }
  for (const _key in b) count--;
  return count === 0;
}

function sameList(a: readonly string[], b: readonly string[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/** True when `data` (made here) holds exactly what `nodeDataFor` would make of the node now. */
function dataStillHolds(data: MindNodeData, node: LayoutNode, number: string, handles: string[], ctx: RecordContext): boolean {
  return (
    builtData.has(data) &&
    data.topic === node.obj.topic &&
    data.hasChildren === node.hasChildren &&
    data.collapsed === node.collapsed &&
    data.side === node.side &&
    data.childSide === node.childSide &&
    data.depth === node.depth &&
    data.parentId === node.parentId &&
    data.branchIndex === node.branchIndex &&
    data.number === number &&
    data.circular === node.depth + 1 <= ctx.options.circularDepth &&
    data.radial === (ctx.direction === 'radial' && !ctx.flowers) &&
    data.boxed === isStructuredDirection(ctx.direction) &&
    data.autoEdit === (node.id === ctx.editRequest && !ctx.readOnly) &&
    data.readOnly === ctx.readOnly &&
    data.labels === ctx.labels &&
    data.actions === ctx.actions &&
    data.fishRole === fishRoleOf(ctx.direction, node.depth) &&
    sameList(data.handles, handles) &&
    sameMeta(data.meta, node.meta ?? undefined) &&
    data.html === ctx.html.htmlOf(node.obj)
  );
}

/** The keys of a record as built here: eight always, `measured` when the size is known. */
const RECORD_KEYS = 9;

/**
 * Records made here, and copies made here that change one field: never
 * changed after, so their keys are known and need no count.
 */
const builtRecords = new WeakSet<MindNodeRecord>();

/** True when `record` has exactly the record fields given (its data aside, checked by the caller). */
function recordFieldsHold(
  record: MindNodeRecord,
  x: number,
  y: number,
  movable: boolean,
  selected: boolean,
  accent: string,
  size: NodeSize | undefined,
): boolean {
  if (record.position.x !== x || record.position.y !== y || record.draggable !== movable || record.deletable !== movable) return false;
  if (record.selected !== selected || record.type !== 'mind') return false;
  const style = record.style as Record<string, unknown> | undefined;
  if (!style || style['--ql-accent'] !== accent) return false;
  if (builtRecords.has(record)) {
    const measured = record.measured;
    return size ? measured !== undefined && measured.width === size.width && measured.height === size.height : measured === undefined;
  }
  let count = 0;
  for (const _key in style) count++;
  if (count !== 1) return false;
  count = 0;
  for (const _key in record) count++;
  const measured = record.measured;
  if (!size) return count === RECORD_KEYS - 1 && !('measured' in record);
  if (count !== RECORD_KEYS || !measured || measured.width !== size.width || measured.height !== size.height) return false;
  count = 0;
  for (const _key in measured) count++;
  return count === 2;
}

/** The style of each branch colour, one object for all its nodes: the palette is small, maps are large. */
const accentStyles = new Map<string, CSSProperties>();

function accentStyle(accent: string): CSSProperties {
  let style = accentStyles.get(accent);
  if (!style) {
    style = Object.freeze({ '--ql-accent': accent }) as CSSProperties;
    accentStyles.set(accent, style);
  }
  return style;
}

/**
 * One record per laid-out node, carrying the sizes measured so far. A node
 * whose record in `previous` (by id) still holds keeps that very record, and
 * one that only moved keeps its data object, so the canvas and the memoised
 * node views skip them.
 */
export function buildNodeRecords(
  layout: MindLayout,
  sizes: ReadonlyMap<string, NodeSize>,
  ctx: RecordContext,
  previous?: PreviousRecords<MindNodeRecord>,
): MindNodeRecord[] {
  const steps = buildNodeRecordsSteps(layout, sizes, ctx, previous);
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}

/** Records made between two pauses of `buildNodeRecordsSteps`. */
const RECORDS_PER_STEP = 5000;

/** `buildNodeRecords` with pauses, for a large map's first build: each yield gives the share of records made. */
export function* buildNodeRecordsSteps(
  layout: MindLayout,
  sizes: ReadonlyMap<string, NodeSize>,
  ctx: RecordContext,
  previous?: PreviousRecords<MindNodeRecord>,
): Generator<number, MindNodeRecord[]> {
  const numbers = ctx.options.showNodeNumbers && layout.nodes.length > 0 ? nodeNumbering(layout.nodes[0]!.obj) : null;
  const handlesAt = handlesByIndex(layout);
  const settings = settingsToken(ctx);
  // After a fresh parse (another tree than the last build's) no later build finds these layout nodes again: what
  // the records were made from is then kept for the root's alone, which tells the next build whose tree it was.
  const root = layout.nodes[0];
  const lastRoot = root && previous?.get(root.id, 0);
  const lastTree = lastRoot && madeFrom.get(lastRoot)?.node.obj;
  const keep = lastTree === undefined || lastTree === root!.obj;
  const handOut = (record: MindNodeRecord, node: LayoutNode): MindNodeRecord => {
    if (!keep && node !== root) return record;
    const meta = node.obj.metadata;
    madeFrom.set(record, { node, topic: node.obj.topic, task: meta?.task, content: meta?.content, settings });
    return record;
  };
  const places = ctx.flowers ? new Map(layout.nodes.map((node) => [node.id, node])) : null;
  const centreX = (id: string): number | undefined => {
    const place = places?.get(id);
    return place ? place.x + (sizes.get(id)?.width ?? 0) / 2 : undefined;
  };
  const recordOf = (node: LayoutNode, index: number): MindNodeRecord => {
    const number = numbers ? formatNodeNumber(numbers.get(node.id)) : '';
    const movable = !ctx.readOnly && node.depth > 0;
    const selected = node.id === ctx.selectedId;
    const accent = branchColor(node.branchIndex, ctx.options.themeColor, ctx.options.colorful);
    const size = sizes.get(node.id);
    const nodeHandles = handlesAt(index) ?? NO_HANDLES;
    const flowerSide = places ? flowerSideOf(ctx.direction, node, centreX, centreX(node.id)!) : undefined;
    const before = previous?.get(node.id, index);
    // Made from this very layout node: what it depends on beyond the layout node is checked alone.
    if (
      before !== undefined &&
      madeFromSame(before, node, settings) &&
      before.selected === selected &&
      before.data.number === number &&
      before.data.autoEdit === (node.id === ctx.editRequest && !ctx.readOnly) &&
      before.data.flowerSide === flowerSide &&
      sameList(before.data.handles, nodeHandles) &&
      (size ? before.measured?.width === size.width && before.measured.height === size.height : before.measured === undefined)
    ) {
      return before;
    }
    const keptData =
      before !== undefined && dataStillHolds(before.data, node, number, nodeHandles, ctx) && before.data.flowerSide === flowerSide;
    if (keptData && recordFieldsHold(before, node.x, node.y, movable, selected, accent, size)) return handOut(before, node);
    let data = before?.data;
    if (!keptData) {
      data = nodeDataFor(node, number, nodeHandles, ctx);
      if (flowerSide) data.flowerSide = flowerSide;
    }
    const record: MindNodeRecord = {
      id: node.id,
      type: 'mind',
      position: { x: node.x, y: node.y },
      data: data!,
      draggable: movable,
      deletable: movable,
      selected,
      style: accentStyle(accent),
    };
    if (size) {
      // Only a record made here is known to hold a size object of two keys.
      const known = before !== undefined && builtRecords.has(before) ? before.measured : undefined;
      record.measured = known && known.width === size.width && known.height === size.height ? known : { width: size.width, height: size.height };
    }
    // A record made elsewhere (a copy with a field added or dropped) is kept when it equals the new one.
    if (before !== undefined && !keptData && sameValue(before, record, RECORD_DEPTH)) return handOut(before, node);
    builtRecords.add(record);
    return handOut(record, node);
  };
  const count = layout.nodes.length;
  const records: MindNodeRecord[] = [];
  for (let index = 0; index < count; index++) {
    records.push(recordOf(layout.nodes[index]!, index));
    if (index % RECORDS_PER_STEP === RECORDS_PER_STEP - 1) yield index / count;
  }
  return records;
}

/**
 * What a record handed out here was made from: its layout node (never
 * changed after the layout), the node's text as it was then (a rename or a
 * tick changes the tree node in place), and the build's settings.
 */
interface MadeFrom {
  node: LayoutNode;
  topic: string;
  task: TaskState | undefined;
  content: string | undefined;
  settings: object;
}

const madeFrom = new WeakMap<MindNodeRecord, MadeFrom>();

let lastSettings: { ctx: RecordContext; token: object } | null = null;

/** One object for every build with the same settings (the context but its selection and edit request, which each record checks). */
function settingsToken(ctx: RecordContext): object {
  const last = lastSettings?.ctx;
  if (
    last === undefined ||
    last.direction !== ctx.direction ||
    last.options !== ctx.options ||
    last.labels !== ctx.labels ||
    last.readOnly !== ctx.readOnly ||
    last.html !== ctx.html ||
    last.actions !== ctx.actions ||
    Boolean(last.flowers) !== Boolean(ctx.flowers)
  ) {
    lastSettings = { ctx, token: {} };
  }
  return lastSettings!.token;
}

/** True when `record` was handed out for this very layout node, text and settings, so only what the layout node leaves out can differ. */
function madeFromSame(record: MindNodeRecord, node: LayoutNode, settings: object): boolean {
  const made = madeFrom.get(record);
  const meta = node.obj.metadata;
  return (
    made !== undefined &&
    made.node === node &&
    made.settings === settings &&
    made.topic === node.obj.topic &&
    made.task === meta?.task &&
    made.content === meta?.content
  );
}

/** A copy of `record` with other values for fields it has; a copy of a record made here is known as one too. */
function changedRecord(record: MindNodeRecord, fields: Partial<MindNodeRecord>): MindNodeRecord {
  const copy = { ...record, ...fields };
  if (builtRecords.has(record)) builtRecords.add(copy);
  // A new selection keeps what the record was made from: the next build checks the selection anyway.
  const made = madeFrom.get(record);
  if (made && fields.position === undefined) madeFrom.set(copy, made);
  return copy;
}

/** The records at their new places; every other field is kept. */
export function moveNodeRecords(records: readonly MindNodeRecord[], layout: MindLayout): MindNodeRecord[] {
  const places = new Map(layout.nodes.map((node) => [node.id, node]));
  return records.map((record) => {
    const place = places.get(record.id);
    if (!place || (place.x === record.position.x && place.y === record.position.y)) return record;
    return changedRecord(record, { position: { x: place.x, y: place.y } });
  });
}

/** The records with `selected` set on exactly the given node; records whose flag stays keep their identity. */
export function selectNodeRecords(records: readonly MindNodeRecord[], id: string | null): MindNodeRecord[] {
  return records.map((record) => {
    const selected = record.id === id;
    return Boolean(record.selected) === selected ? record : changedRecord(record, { selected });
  });
}
