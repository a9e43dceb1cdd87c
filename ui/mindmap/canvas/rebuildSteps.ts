// One build of the map from its tree: the nodes never measured are measured,
// the tree is laid out, node records are made (those that still hold are
// kept), new node data is measured, and where that moved anything the tree is
// laid out again. Each yield is a point where a large map's first build pauses.
import type { Dispatch, RefObject, SetStateAction } from 'react';
import type { Edge } from '@xyflow/react';
import type { MindLayout, NodeSize } from '../layout';
import type { MindFlowCanvasProps } from './canvasProps';
import type { SizeCache } from './measure';
import type { CanvasModel } from './model';
import type { NodeHtmlCache } from './nodeHtml';
import { freshEdgesSteps } from './edgesInSteps';
import { markPhase, phase } from './phaseMarks';
import { previousRecords } from './previous';
import {
  buildNodeRecords,
  buildNodeRecordsSteps,
  measureItemOf,
  unsizedMeasureItems,
  type MindNodeActions,
  type MindNodeRecord,
} from './records';
import { within, type JobStep } from './slicedJob';

/** What a build needs of the canvas. */
export interface RebuildHost {
  model: CanvasModel;
  props: RefObject<MindFlowCanvasProps>;
  sizes: Map<string, NodeSize>;
  sizeCache: SizeCache;
  html: NodeHtmlCache;
  /** Node data already measured: data kept from an earlier build keeps its size. */
  measuredData: WeakSet<object>;
  /** The hidden layer nodes are measured in. */
  layer: RefObject<HTMLDivElement | null>;
  records: RefObject<MindNodeRecord[]>;
  /** The node whose editor the build opens. */
  editRequest: RefObject<string | null>;
  actions: MindNodeActions;
  layoutNow(): MindLayout | null;
  /** `layoutNow` in steps (see `layoutMindTreeSteps`). */
  layoutSteps(): Generator<number, MindLayout | null>;
  edgesOf(layout: MindLayout, current: readonly Edge[]): Edge[];
  setNodes(records: MindNodeRecord[]): void;
  setEdges: Dispatch<SetStateAction<Edge[]>>;
  /** The build handed on its records. */
  built(count: number): void;
}

export function* rebuildSteps(host: RebuildHost): Generator<JobStep, void> {
  const { model, props: propsRef, sizes, sizeCache, html: htmlCache, measuredData, layer: layerRef, records: recordsRef, editRequest, actions } = host;
  const { layoutNow, edgesOf, setNodes, setEdges } = host;
  const { direction, options, labels, readOnly, garden } = propsRef.current;
  const ctx = {
    direction,
    options,
    labels,
    readOnly,
    selectedId: model.selectedId,
    editRequest: editRequest.current,
    html: htmlCache,
    actions,
    flowers: garden !== undefined,
  };
  if (model.root && layerRef.current) {
    // Nodes never measured (new ones, or all of them at the mount) are measured first, so the layout runs once.
    const unsized = phase('unsized', () => unsizedMeasureItems(model.root!, sizes, ctx));
    if (unsized.length > 0) {
      sizeCache.measure(layerRef.current, unsized.map((entry) => entry.item));
      for (const { id, item } of unsized) {
        const size = sizeCache.get(item);
        if (size) sizes.set(id, size);
      }
    }
  }
  yield 0.2;
  const layoutStart = performance.now();
  let layout = yield* within(host.layoutSteps(), 0.2, 0.4);
  markPhase('layout', layoutStart);
  if (!layout) {
    setNodes([]);
    setEdges([]);
    return;
  }
  const laidOutFirst = layout;
  phase('html', () => htmlCache.prime(laidOutFirst.nodes.map((node) => node.obj)));
  yield 0.4;
  // Records that still hold are kept, and nodes that only moved keep their data (see `buildNodeRecords`).
  const previous = previousRecords(recordsRef.current);
  const recordsStart = performance.now();
  let records = yield* within(buildNodeRecordsSteps(laidOutFirst, sizes, ctx, previous), 0.4, 0.7);
  markPhase('records', recordsStart);
  // Only node data not measured yet can change a size: data kept from an earlier build keeps its size.
  const fresh = records.filter((record) => !measuredData.has(record.data));
  const items = fresh.map((record) => measureItemOf(record.data));
  yield 0.8;
  if (layerRef.current) {
    sizeCache.measure(layerRef.current, items);
    for (const record of fresh) measuredData.add(record.data);
  }
  let moved = false;
  fresh.forEach((record, i) => {
    const size = sizeCache.get(items[i]!);
    const known = sizes.get(record.id);
    if (size && (!known || known.width !== size.width || known.height !== size.height)) {
      sizes.set(record.id, size);
      moved = true;
    }
  });
  yield 0.9;
  if (moved) {
    layout = phase('layout', layoutNow)!;
    const laidOutAgain = layout;
    // The records just made still hold wherever the new sizes moved nothing.
    const madeNow = previousRecords(records);
    records = phase('records', () => buildNodeRecords(laidOutAgain, sizes, ctx, madeNow));
  }
  const laidOut = layout;
  // A map drawn for the first time has no edge records to keep: its edges are made in steps too.
  let firstEdges: Edge[] | null = null;
  if (recordsRef.current.length === 0) {
    const edgesStart = performance.now();
    firstEdges = yield* within(freshEdgesSteps(laidOut, edgesOf), 0.9, 1);
    markPhase('edges', edgesStart);
  }
  setNodes(records);
  const made = firstEdges;
  setEdges((current) => made ?? phase('edges', () => edgesOf(laidOut, current)));
  host.built(records.length);
}
