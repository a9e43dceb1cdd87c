// Edge records of the canvas: which connection points an edge joins, its
// colour and line shape, and the two fishbone paths.
import type { Edge } from '@xyflow/react';
import { branchColor } from '../core';
import { isStructuredDirection } from '../directions';
import type { AttachSide, LayoutEdge, MindLayout } from '../layout';
import type { FullMindViewOptions, MindEdgeShape } from './options';
import type { PreviousRecords } from './previous';
import { RECORD_DEPTH, sameValue } from './reuse';

/** The data a fishbone edge record carries. */
export interface FishboneEdgeData extends Record<string, unknown> {
  kind: 'bone' | 'rib';
  baseX?: number;
  runPerRise?: number;
}

/** The canvas's edge type of each line shape. */
const FLOW_EDGE_TYPES: Readonly<Record<MindEdgeShape, string>> = {
  curve: 'default',
  step: 'smoothstep',
  straight: 'straight',
};

const SIDES: readonly AttachSide[] = ['L', 'R', 'T', 'B', 'C'];
const SIDE_NAMES: Readonly<Record<AttachSide, string>> = { L: 'left', R: 'right', T: 'top', B: 'bottom', C: 'center' };
/** Each side's two point names, made once: maps of thousands of edges then hold the same few strings. */
const POINT_NAMES = new Map(SIDES.map((side) => [side, { source: `${SIDE_NAMES[side]}-source`, target: `${SIDE_NAMES[side]}-target` }]));
/** A bit per point name, source and target of each side. */
const SOURCE_BIT = Object.fromEntries(SIDES.map((side, i) => [side, 1 << (2 * i)])) as Readonly<Record<AttachSide, number>>;
const TARGET_BIT = Object.fromEntries(SIDES.map((side, i) => [side, 1 << (2 * i + 1)])) as Readonly<Record<AttachSide, number>>;

/** The connection point an edge leaves from and the one it reaches, as the node views name them. */
export function edgeHandles(edge: Pick<LayoutEdge, 'sourceSide' | 'targetSide'>): { source: string; target: string } {
  return { source: POINT_NAMES.get(edge.sourceSide)!.source, target: POINT_NAMES.get(edge.targetSide)!.target };
}

/** The sorted point names of each set of points, by its bits; nodes with the same points share one list. */
const pointLists: string[][] = [];

function pointListOf(bits: number): string[] {
  let list = pointLists[bits];
  if (!list) {
    list = [];
    for (const side of SIDES) {
      const names = POINT_NAMES.get(side)!;
      if (bits & SOURCE_BIT[side]) list.push(names.source);
      if (bits & TARGET_BIT[side]) list.push(names.target);
    }
    list.sort();
    pointLists[bits] = list;
  }
  return list;
}

/**
 * The connection points each node needs, by the node's place in the layout's
 * node list: only those its edges join, in a fixed order, so a node draws one
 * or two points instead of all. Nodes with the same points get the same
 * list, which must not be changed. A layout lists nodes before their
 * children and mostly puts the edge into node i at i - 1, so each end is
 * found by its place (the parent as the last node one level up), and only an
 * edge found otherwise needs a map by id.
 */
export function handlesByIndex(layout: Pick<MindLayout, 'nodes' | 'edges'>): (index: number) => string[] | undefined {
  const { nodes, edges } = layout;
  const n = nodes.length;
  const bits = new Int32Array(n);
  const parent = new Int32Array(n).fill(-1);
  const lastAtDepth: number[] = [];
  for (let i = 0; i < n; i++) {
    const depth = nodes[i]!.depth;
    if (depth > 0) parent[i] = lastAtDepth[depth - 1] ?? -1;
    lastAtDepth[depth] = i;
  }
  let byId: Map<string, number> | undefined;
  const indexOf = (id: string): number => {
    if (!byId) {
      byId = new Map();
      for (let i = 0; i < n; i++) byId.set(nodes[i]!.id, i);
    }
    return byId.get(id) ?? -1;
  };
  for (let k = 0; k < edges.length; k++) {
    const edge = edges[k]!;
    const t = nodes[k + 1]?.id === edge.target ? k + 1 : indexOf(edge.target);
    const p = t >= 0 ? parent[t]! : -1;
    const s = p >= 0 && nodes[p]!.id === edge.source ? p : indexOf(edge.source);
    if (t >= 0) bits[t] = bits[t]! | TARGET_BIT[edge.targetSide];
    if (s >= 0) bits[s] = bits[s]! | SOURCE_BIT[edge.sourceSide];
  }
  return (index) => {
    const set = bits[index];
    return set === undefined || set === 0 ? undefined : pointListOf(set);
  };
}

/** The line shape of a direction's edges: straight for fishbone and radial, the structured shape top-down, else the edge shape. */
export function edgeTypeFor(direction: string, options: Pick<FullMindViewOptions, 'edgeShape' | 'structuredEdgeShape'>): MindEdgeShape {
  if (direction === 'fishbone' || direction === 'radial') return 'straight';
  if (isStructuredDirection(direction)) return options.structuredEdgeShape;
  return options.edgeShape;
}

/** Edge records made by `toFlowEdges`, with the layout edge each was made from: never changed after, so their keys are known. */
const builtEdges = new WeakMap<Edge, LayoutEdge>();

/** True when `record` (made here) holds exactly what `toFlowEdges` would make of the edge now. */
function edgeStillHolds(record: Edge, edge: LayoutEdge, stroke: string, type: string): boolean {
  const madeFrom = builtEdges.get(record);
  // Layout edges are never changed: one made from this very edge differs at most in colour and line shape.
  if (madeFrom === edge) return record.style?.stroke === stroke && (edge.kind !== undefined || record.type === type);
  if (madeFrom === undefined || record.source !== edge.source || record.target !== edge.target) return false;
  if (record.style?.stroke !== stroke) return false;
  const handles = edgeHandles(edge);
  if (record.sourceHandle !== handles.source || record.targetHandle !== handles.target) return false;
  if (!edge.kind) return record.type === type && record.data === undefined;
  const data = record.data as FishboneEdgeData | undefined;
  return (
    record.type === 'fishbone' &&
    record.className === (edge.kind === 'bone' ? 'fish-bone-edge' : 'fish-rib-edge') &&
    data !== undefined &&
    data.kind === edge.kind &&
    Object.is(data.baseX, edge.baseX) &&
    Object.is(data.runPerRise, edge.runPerRise)
  );
}

/**
 * The edge records of a layout's edges, in the branch colours; none of them
 * can be deleted from the canvas. An edge whose record in `previous` (by id)
 * still holds keeps that very record.
 */
export function toFlowEdges(
  edges: readonly LayoutEdge[],
  themeColor: string,
  colorful: boolean,
  shape: MindEdgeShape,
  previous?: PreviousRecords<Edge>,
): Edge[] {
  const type = FLOW_EDGE_TYPES[shape];
  return edges.map((edge, index) => {
    const stroke = branchColor(edge.branchIndex, themeColor, colorful);
    const before = previous?.get(edge.id, index);
    if (before !== undefined && edgeStillHolds(before, edge, stroke, type)) return before;
    const handles = edgeHandles(edge);
    const record: Edge = {
      id: edge.id,
      source: edge.source,
      target: edge.target,
      sourceHandle: handles.source,
      targetHandle: handles.target,
      style: { stroke },
      type,
      deletable: false,
    };
    if (edge.kind) {
      record.type = 'fishbone';
      record.className = edge.kind === 'bone' ? 'fish-bone-edge' : 'fish-rib-edge';
      record.data = { kind: edge.kind, baseX: edge.baseX, runPerRise: edge.runPerRise } satisfies FishboneEdgeData;
    }
    builtEdges.set(record, edge);
    // A record made elsewhere (a copy with a field added, such as its selection) is kept when it equals the new one.
    return before !== undefined && sameValue(before, record, RECORD_DEPTH) ? before : record;
  });
}

/** The SVG path of a fishbone edge: a rib runs level from its cause to the bone, a bone along the spine and then to its category. */
export function fishbonePath(sourceX: number, sourceY: number, targetX: number, targetY: number, data: Partial<FishboneEdgeData> | undefined): string {
  const runPerRise = data?.runPerRise ?? 0.55;
  const baseX = data?.baseX ?? sourceX;
  if (data?.kind === 'rib') {
    const boneX = baseX - Math.abs(targetY) * runPerRise;
    return `M ${targetX},${targetY} L ${boneX},${targetY}`;
  }
  return `M ${sourceX},${sourceY} L ${baseX},${sourceY} L ${targetX},${targetY}`;
}
