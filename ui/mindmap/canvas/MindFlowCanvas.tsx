import { useCallback, useEffect, useImperativeHandle, useLayoutEffect, useMemo, useRef, useState, type Ref } from 'react';
import {
  applyEdgeChanges,
  applyNodeChanges,
  Background,
  BackgroundVariant,
  Controls,
  getViewportForBounds,
  Panel,
  ReactFlow,
  useReactFlow,
  ViewportPortal,
  type Edge,
  type EdgeChange,
  type NodeChange,
  type Viewport,
} from '@xyflow/react';
import { exportMapImage, type FlowExportOptions, type MindImageFormat } from '../export';
import type { MindDirection } from '../directions';
import type { GardenRenderer } from '../../flowers/gardenClient';
import { GardenLayer } from '../flowers/GardenLayer';
import { layoutMindTree, type MindLayout, type NodeSize } from '../layout';
import { presentDragEdges, presentDragNodes } from './drag';
import { addChildNode, addSiblingAfter, addSiblingBefore, deleteNodes, expandToLevel, insertParentNode, moveAmongSiblings } from './edits';
import { edgeTypeFor, toFlowEdges } from './edges';
import { FishboneEdge } from './FishboneEdge';
import { handleMapKey, type ChordState, type MapKeyCommands } from './mapKeys';
import { SizeCache } from './measure';
import { MindNodeView } from './MindNodeView';
import { MobileNodeBar } from './MobileNodeBar';
import {
  applyOutsideFolds,
  createCanvasModel,
  foldedKeysOf,
  parseIntoModel,
  renameNode,
  revealAnchor,
  toggleFold,
  toggleTask,
  trackHover,
} from './model';
import { writeFollowingLater } from './followText';
import { NodeHtmlCache } from './nodeHtml';
import { markPhase, phase } from './phaseMarks';
import { layoutOptionsFor, type FullMindViewOptions, type MindViewLabels } from './options';
import {
  buildNodeRecords,
  buildNodeRecordsSteps,
  measureItemOf,
  moveNodeRecords,
  selectNodeRecords,
  unsizedMeasureItems,
  type MindNodeActions,
  type MindNodeRecord,
} from './records';
import { navigationTarget } from './navigation';
import { previousRecords } from './previous';
import { vibrateBriefly } from './haptic';
import { longPressDrag } from './longPress';
import { nodeBarCommand, type NodeBarButton } from './nodeBar';
import { StyleSwitcher } from './StyleSwitcher';
import { useMapDrag } from './useMapDrag';
import { CULL_MARGIN, nodesInView, paneFirst } from './visibility';
import { useDrawInBatches } from './drawInBatches';
import { BuildProgress } from './BuildProgress';
import { buildsInSlices, firstBuildSteps } from './firstBuild';
import { runSliced, runToEnd, within, type JobStep } from './slicedJob';

/** Size reports are gathered until this long after the last one, then the map is laid out once. */
export const RELAYOUT_DELAY_MS = 40;
const FIT_PADDING = 0.2;
const FIT_KEY_MS = 300;
const ZOOM_KEY_MS = 200;
const MIN_ZOOM = 0.2;
const MAX_ZOOM = 4;
const NODE_TYPES = { mind: MindNodeView };
const EDGE_TYPES = { fishbone: FishboneEdge };
// The canvas's props stay the same objects from render to render: a new one makes the canvas update its store and
// redraw every node view on each render of the map.
const NODE_ORIGIN: [number, number] = [0, 0.5];
const PRO_OPTIONS = { hideAttribution: true };
const NO_FLUSH = (): (() => void) => () => {};

/** What the view's owner can ask of a mounted map. */
export interface MindCanvasHandle {
  fitView(): void;
  /**
   * The whole map as an image over the canvas colour (unless the options
   * name one); null when the view is not mounted or has no nodes. A failed
   * capture rejects.
   */
  exportImage(format: MindImageFormat, options?: FlowExportOptions): Promise<Blob | null>;
}

export interface MindFlowCanvasProps {
  markdown: string;
  title: string;
  direction: string;
  foldedKeys?: ReadonlySet<string>;
  options: FullMindViewOptions;
  labels: MindViewLabels;
  readOnly: boolean;
  dotColor: string;
  onChange?: (body: string) => void;
  onFoldedKeysChange?: (keys: Set<string>) => void;
  onOpenLink: (href: string) => void;
  registerFlush?: (flush: () => void) => () => void;
  /** A long press lifted a node for dragging; a short vibration by default. */
  onLongPress?: () => void;
  handle?: Ref<MindCanvasHandle>;
  /** The layout switcher's pick; the switcher shows when `showStyleSwitcher` is on. */
  onDirectionChange?: (direction: MindDirection) => void;
  showStyleSwitcher?: boolean;
  /** The node bar of touch devices (never in read-only mode). */
  showMobileBar?: boolean;
  /** Flower mode's garden painter; giving it draws the map as a garden. */
  garden?: GardenRenderer;
  /** The switcher's flowers button; without it the button is not shown. */
  onFlowersToggle?: () => void;
}

function boundsOf(records: readonly MindNodeRecord[], sizes: ReadonlyMap<string, NodeSize>) {
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (const record of records) {
    const size = sizes.get(record.id) ?? { width: 0, height: 0 };
    left = Math.min(left, record.position.x);
    right = Math.max(right, record.position.x + size.width);
    top = Math.min(top, record.position.y - size.height / 2);
    bottom = Math.max(bottom, record.position.y + size.height / 2);
  }
  return { x: left, y: top, width: Math.max(1, right - left), height: Math.max(1, bottom - top) };
}

/** A node drawn in the first frame its records change: the selected one, or one opening its editor. */
const mustDraw = (record: MindNodeRecord): boolean => Boolean(record.selected) || record.data.autoEdit;

/** The map itself: the tree, its measured and laid-out nodes on the canvas, and the edits made there. */
export function MindFlowCanvas(props: MindFlowCanvasProps) {
  const flow = useReactFlow();
  const propsRef = useRef(props);
  propsRef.current = props;
  const model = useRef(createCanvasModel()).current;
  const sizes = useRef(new Map<string, NodeSize>()).current;
  const measuredData = useRef(new WeakSet<object>()).current;
  const sizeCache = useRef(new SizeCache()).current;
  const htmlCache = useRef(new NodeHtmlCache()).current;
  const recordsRef = useRef<MindNodeRecord[]>([]);
  const editRequest = useRef<string | null>(null);
  const relayoutTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const fitPending = useRef(true);
  // The first relayout fits again with the sizes as drawn, unless the user has moved the view or opened an editor
  // by then: a map whose drawn sizes all match the measured ones has its first relayout only when a node grows.
  const relayoutFitPending = useRef(true);
  // Until the first fit a large map draws nothing: what it would draw at the starting viewport is thrown away a frame later.
  const fitted = useRef(false);
  // The first fit draws the nodes in the pane alone, so the map shows a frame sooner; the margin around it follows.
  const [margin, setMargin] = useState(0);
  const layerRef = useRef<HTMLDivElement>(null);
  const paneRef = useRef<HTMLDivElement>(null);
  const [nodes, setNodesState] = useState<MindNodeRecord[]>([]);
  const [edges, setEdges] = useState<Edge[]>([]);
  const [viewport, setViewport] = useState<Viewport>({ x: 0, y: 0, zoom: 1 });
  const [error, setError] = useState<string | null>(null);
  // While an image is captured the map draws every node, not only those in view.
  const [wholeMap, setWholeMap] = useState(false);
  const wholeMapOn = useRef(false);
  const wholeMapDrawn = useRef<(() => void) | null>(null);
  // What the pane was last drawn from, and the records whose drawing has caught up beyond the pane.
  const lastDrawn = useRef<{ nodes: MindNodeRecord[]; byId: ReadonlyMap<string, MindNodeRecord> } | null>(null);
  const [caughtUp, setCaughtUp] = useState<MindNodeRecord[] | null>(null);
  // A large map's first build runs in slices (`firstBuildSteps`); meanwhile the pane shows how far it got.
  const [building, setBuilding] = useState<number | null>(null);
  const buildJob = useRef<(() => void) | null>(null);
  const rebuildWanted = useRef(false);
  const firstBuilt = useRef(false);

  const setNodes = useCallback((records: MindNodeRecord[]) => {
    recordsRef.current = records;
    setNodesState(records);
  }, []);

  // The last layout: the next one keeps its records where they still hold.
  const lastLayout = useRef<MindLayout | undefined>(undefined);
  const layoutNow = useCallback((): MindLayout | null => {
    const { direction, options, garden } = propsRef.current;
    if (!model.root) return null;
    const layout = layoutMindTree(model.root, direction, sizes, layoutOptionsFor(options, garden !== undefined), lastLayout.current);
    lastLayout.current = layout;
    return layout;
  }, [model, sizes]);

  // Edge records that still hold are kept (see `toFlowEdges`).
  const edgesOf = useCallback((layout: MindLayout, current: readonly Edge[]): Edge[] => {
    const { direction, options } = propsRef.current;
    return toFlowEdges(layout.edges, options.themeColor, options.colorful, edgeTypeFor(direction, options), previousRecords(current));
  }, []);

  const fitOver = useCallback(
    (duration: number) => {
      const pane = paneRef.current;
      const records = recordsRef.current;
      if (!pane || records.length === 0) return;
      const next = getViewportForBounds(boundsOf(records, sizes), pane.clientWidth, pane.clientHeight, MIN_ZOOM, MAX_ZOOM, FIT_PADDING);
      if (!fitted.current) requestAnimationFrame(() => setMargin(CULL_MARGIN));
      fitted.current = true;
      void flow.setViewport(next, duration > 0 ? { duration } : undefined);
      setViewport(next);
    },
    [flow, sizes],
  );
  const fitNow = useCallback(() => fitOver(0), [fitOver]);

  // Assigned below, once the actions exist; the actions reach it through the ref.
  const rebuildRef = useRef<() => void>(() => {});
  // When the last rebuild handed its records on, until the canvas has drawn them.
  const rebuiltAt = useRef<number | null>(null);

  // Map edits waiting to be written (see `writeSoon`).
  const pendingWrite = useRef<{ unregister: () => void } | null>(null);
  // When the text written reads back as another tree (a heading dropped among list items), the map takes that tree;
  // the text is read back off the page's thread where it can be, and a map edit made meanwhile waits for its own write.
  const writeBack = useCallback(() => {
    const { options, title, onChange, onFoldedKeysChange } = propsRef.current;
    const result = writeFollowingLater(
      model,
      { maxHeadingLevel: options.maxHeadingLevel, listIndent: options.listIndent },
      title,
      () => pendingWrite.current !== null,
      (foldedKeys) => {
        rebuildRef.current();
        propsRef.current.onFoldedKeysChange?.(foldedKeys);
      },
    );
    if (!result.ok) {
      setError(result.error);
      return false;
    }
    setError(null);
    if (result.replaced) rebuildRef.current();
    onChange?.(result.body);
    onFoldedKeysChange?.(result.foldedKeys);
    return true;
  }, [model]);

  // Edits made on the map (new nodes, moves, deletions, drops, renames, ticks) show first and reach the body once
  // the frame showing them is painted; whoever reads or replaces the document first flushes them (`registerFlush`).
  const flushWrite = useCallback(() => {
    const pending = pendingWrite.current;
    if (!pending) return;
    pendingWrite.current = null;
    pending.unregister();
    writeBack();
  }, [writeBack]);
  const writeSoon = useCallback(() => {
    if (pendingWrite.current) return;
    pendingWrite.current = { unregister: (propsRef.current.registerFlush ?? NO_FLUSH)(flushWrite) };
    requestAnimationFrame(() => setTimeout(flushWrite, 0));
  }, [flushWrite]);
  // An editor committed while the document's pending edits are flushed writes at once: the document is about to be
  // read or replaced.
  const flushing = useRef(false);
  const writeEdit = useCallback(() => {
    writeSoon();
    if (flushing.current) flushWrite();
  }, [writeSoon, flushWrite]);

  const relayout = useCallback(() => {
    relayoutTimer.current = null;
    const layout = layoutNow();
    if (!layout) return;
    setNodes(moveNodeRecords(recordsRef.current, layout).map((r) => withSize(r, sizes)));
    setEdges((current) => edgesOf(layout, current));
    // Nodes measured ahead of drawing are fitted at once; the first relayout fits again with the sizes as drawn.
    if (relayoutFitPending.current) {
      relayoutFitPending.current = false;
      requestAnimationFrame(fitNow);
    }
  }, [layoutNow, edgesOf, setNodes, sizes, fitNow]);

  const centerOn = useCallback(
    (id: string, force: boolean) => {
      if (!force && !propsRef.current.options.centerSelected) return;
      const record = recordsRef.current.find((r) => r.id === id);
      if (!record) return;
      const width = sizes.get(id)?.width ?? 0;
      void flow.setCenter(record.position.x + width / 2, record.position.y, { zoom: flow.getZoom(), duration: 300 });
    },
    [flow, sizes],
  );

  const actions = useMemo<MindNodeActions>(
    () => ({
      onToggle(id) {
        if (!toggleFold(model, id)) return;
        rebuildRef.current();
        propsRef.current.onFoldedKeysChange?.(foldedKeysOf(model));
      },
      onCheck(id) {
        if (propsRef.current.readOnly || !toggleTask(model, id)) return;
        rebuildRef.current();
        writeEdit();
      },
      onRename(id, text) {
        if (propsRef.current.readOnly || !renameNode(model, id, text)) return;
        rebuildRef.current();
        writeEdit();
      },
      onOpenLink: (href) => propsRef.current.onOpenLink(href),
      onAnchor(anchorId) {
        const found = revealAnchor(model, anchorId);
        if (!found) return;
        if (found.expanded) {
          rebuildRef.current();
          propsRef.current.onFoldedKeysChange?.(foldedKeysOf(model));
        }
        model.selectedId = found.target.id;
        setNodes(selectNodeRecords(recordsRef.current, model.selectedId));
        const id = found.target.id;
        if (found.expanded) requestAnimationFrame(() => requestAnimationFrame(() => centerOn(id, true)));
        else centerOn(id, true);
      },
      onMeasure(id, size, editing) {
        if (editing) relayoutFitPending.current = false;
        const known = sizes.get(id);
        if (known && known.width === size.width && known.height === size.height) return;
        sizes.set(id, size);
        const record = recordsRef.current.find((r) => r.id === id);
        if (record && !editing) sizeCache.set(measureItemOf(record.data), size);
        if (relayoutTimer.current) clearTimeout(relayoutTimer.current);
        relayoutTimer.current = setTimeout(relayout, RELAYOUT_DELAY_MS);
      },
      registerFlush: (flush) =>
        (propsRef.current.registerFlush ?? NO_FLUSH)(() => {
          flushing.current = true;
          try {
            flush();
          } finally {
            flushing.current = false;
          }
        }),
      onEditEnd(id) {
        if (editRequest.current === id) editRequest.current = null;
      },
    }),
    [model, sizes, sizeCache, writeEdit, relayout, centerOn, setNodes],
  );

  // The layout, records and edges of the tree; each yield is a point where a large map's first build pauses.
  const rebuildSteps = function* (): Generator<JobStep, void> {
    firstBuilt.current = true;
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
    let layout = phase('layout', layoutNow);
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
    setNodes(records);
    const laidOut = layout;
    setEdges((current) => phase('edges', () => edgesOf(laidOut, current)));
    rebuiltAt.current = performance.now();
    if (fitPending.current && records.length > 0) {
      fitPending.current = false;
      requestAnimationFrame(fitNow);
    }
  };
  rebuildRef.current = () => {
    // While a large map's first build runs, the build waits until it is over.
    if (buildJob.current) {
      rebuildWanted.current = true;
      return;
    }
    runToEnd(rebuildSteps());
  };

  const chord = useRef<ChordState>({ until: 0 }).current;
  const keyCommands = useMemo<MapKeyCommands>(() => {
    const render = () => rebuildRef.current();
    const added = (id: string | null) => {
      if (id === null) return;
      editRequest.current = id;
      render();
      writeSoon();
    };
    const changed = (done: boolean) => {
      if (!done) return;
      render();
      writeSoon();
    };
    return {
      expandToLevel(level) {
        if (!expandToLevel(model, level)) return;
        render();
        propsRef.current.onFoldedKeysChange?.(foldedKeysOf(model));
      },
      fitView: () => fitOver(FIT_KEY_MS),
      zoomIn: () => void flow.zoomIn({ duration: ZOOM_KEY_MS }),
      zoomOut: () => void flow.zoomOut({ duration: ZOOM_KEY_MS }),
      zoomReset: () => void flow.zoomTo(1, { duration: ZOOM_KEY_MS }),
      navigate(direction) {
        const id = navigationTarget(model.root, model.selectedId, recordsRef.current, propsRef.current.direction, direction);
        if (id === null) return;
        model.selectedId = id;
        setNodes(selectNodeRecords(recordsRef.current, id));
        centerOn(id, false);
      },
      moveAmongSiblings: (id, delta) => changed(moveAmongSiblings(model, id, delta)),
      addChild: (id) => added(addChildNode(model, id)),
      addSiblingAfter: (id) => added(addSiblingAfter(model, id)),
      addSiblingBefore: (id) => added(addSiblingBefore(model, id)),
      insertParent: (id) => added(insertParentNode(model, id)),
      startEditing(id) {
        if (!model.index.has(id)) return;
        model.selectedId = id;
        editRequest.current = id;
        render();
      },
      deleteSelection() {
        const ids = recordsRef.current.filter((record) => record.selected && record.deletable).map((record) => record.id);
        changed(deleteNodes(model, ids));
      },
    };
  }, [model, flow, writeSoon, fitOver, centerOn, setNodes]);

  const pressNodeBar = useCallback(
    (button: NodeBarButton) => {
      const action = nodeBarCommand(button, model.selectedId, model.root?.id ?? null);
      if (!action) return;
      if (action.command === 'deleteSelection') keyCommands.deleteSelection();
      else keyCommands[action.command](action.id);
    },
    [model, keyCommands],
  );
  const pickDirection = useCallback((picked: MindDirection) => propsRef.current.onDirectionChange?.(picked), []);
  const toggleFlowers = useCallback(() => propsRef.current.onFlowersToggle?.(), []);
  // The edges give the map its frame until a garden is drawn, and again whenever none can be.
  const [gardenDrawn, setGardenDrawn] = useState(false);
  const gardenWarned = useRef(false);
  const warnGardenTooLarge = useCallback(() => {
    if (gardenWarned.current) return;
    gardenWarned.current = true;
    console.warn('flower garden left out: the map is too large for one garden image');
  }, []);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const scope = {
        host: paneRef.current?.parentElement ?? null,
        body: document.body,
        documentElement: document.documentElement,
        readOnly: propsRef.current.readOnly,
        selectedId: model.selectedId,
        hoveredId: model.hoveredId,
      };
      handleMapKey(event, scope, chord, keyCommands, performance.now());
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [model, chord, keyCommands]);

  const showWholeMap = useCallback(
    (on: boolean) =>
      new Promise<void>((resolve) => {
        if (wholeMapOn.current === on) return resolve();
        wholeMapOn.current = on;
        wholeMapDrawn.current = resolve;
        setWholeMap(on);
      }),
    [],
  );
  useEffect(() => {
    const drawn = wholeMapDrawn.current;
    wholeMapDrawn.current = null;
    // Two frames: the nodes mount, then the canvas measures them and draws their edges.
    if (drawn) requestAnimationFrame(() => requestAnimationFrame(drawn));
  }, [wholeMap]);

  const exportImage = useCallback(
    async (format: MindImageFormat, options: FlowExportOptions = {}): Promise<Blob | null> => {
      const pane = paneRef.current;
      const host = pane?.closest<HTMLElement>('.rf-host');
      const viewport = pane?.querySelector<HTMLElement>('.react-flow__viewport');
      if (!host || !viewport || recordsRef.current.length === 0) return null;
      const backgroundColor = options.backgroundColor ?? getComputedStyle(host).backgroundColor;
      const drawn = () => ({ records: recordsRef.current, edges, sizes });
      return exportMapImage(format, viewport, drawn, showWholeMap, { ...options, backgroundColor });
    },
    [sizes, edges, showWholeMap],
  );

  useImperativeHandle(props.handle, () => ({ fitView: fitNow, exportImage }), [fitNow, exportImage]);

  useLayoutEffect(() => {
    flushWrite();
    const { markdown, title, foldedKeys } = propsRef.current;
    if (!firstBuilt.current && buildsInSlices(markdown)) {
      const { direction, options, garden } = propsRef.current;
      const input = {
        model,
        body: markdown,
        title,
        foldedKeys,
        sizes,
        sizeCache,
        html: htmlCache,
        look: { direction, options, flowers: garden !== undefined },
        layer: () => layerRef.current,
        now: () => performance.now(),
      };
      const finish = () => {
        buildJob.current = null;
        rebuildWanted.current = false;
        setBuilding(null);
      };
      setBuilding(0);
      const stop = runSliced(
        firstBuildSteps(input, rebuildSteps),
        {
          onProgress: setBuilding,
          onDone() {
            const wanted = rebuildWanted.current;
            finish();
            if (wanted) rebuildRef.current();
          },
          onError: (e) => (finish(), setError(e instanceof Error ? e.message : String(e))),
        },
      );
      buildJob.current = stop;
      return () => {
        stop();
        buildJob.current = null;
      };
    }
    if (phase('parse', () => parseIntoModel(model, markdown, title, foldedKeys))) rebuildRef.current();
  }, [model, props.markdown, props.title, flushWrite]);

  const mounted = useRef(false);
  useEffect(() => {
    if (mounted.current && props.foldedKeys && applyOutsideFolds(model, props.foldedKeys)) rebuildRef.current();
  }, [model, props.foldedKeys]);

  const { direction, options, labels, readOnly, garden } = props;
  const flowers = garden !== undefined;
  // Only a new direction lays the map out again: the fit function changes once the canvas is ready, which
  // would lay out and fit a large map a second time during its mount.
  const laidOutDirection = useRef(direction);
  useEffect(() => {
    if (!mounted.current || laidOutDirection.current === direction) return;
    laidOutDirection.current = direction;
    rebuildRef.current();
    requestAnimationFrame(fitNow);
  }, [direction, fitNow]);
  useEffect(() => {
    if (mounted.current) rebuildRef.current();
  }, [
    options.themeColor,
    options.colorful,
    options.circularDepth,
    options.hGap,
    options.vGap,
    options.edgeShape,
    options.structuredEdgeShape,
    options.fishboneAngle,
    readOnly,
    labels,
    flowers,
  ]);
  useEffect(() => {
    mounted.current = true;
    return () => {
      if (relayoutTimer.current) clearTimeout(relayoutTimer.current);
      wholeMapDrawn.current?.();
      flushWrite();
    };
  }, [flushWrite]);

  const mapDrag = useMapDrag({ model, sizes, records: recordsRef, writeSoon, render: () => rebuildRef.current() });
  useEffect(
    () => longPressDrag(paneRef.current?.parentElement ?? null, !readOnly, () => (propsRef.current.onLongPress ?? vibrateBriefly)()),
    [readOnly],
  );

  const onNodesChange = useCallback(
    (changes: NodeChange<MindNodeRecord>[]) => {
      let selected: string | null | undefined;
      for (const change of changes) {
        if (change.type !== 'select') continue;
        if (change.selected) selected ??= change.id;
        else if (change.id === model.selectedId && selected === undefined) selected = null;
      }
      // Positions change only while a node is dragged.
      const kept = changes.filter((change) => change.type === 'dimensions' || change.type === 'select' || change.type === 'position');
      let records = kept.length > 0 ? applyNodeChanges(kept, recordsRef.current) : recordsRef.current;
      if (selected !== undefined) {
        model.selectedId = selected;
        records = selectNodeRecords(records, selected);
      }
      if (records !== recordsRef.current) setNodes(records);
    },
    [model, setNodes],
  );

  const onNodeMouseEnter = useCallback((_: unknown, node: MindNodeRecord) => trackHover(model, node.id, true), [model]);
  const onNodeMouseLeave = useCallback((_: unknown, node: MindNodeRecord) => trackHover(model, node.id, false), [model]);
  const onMove = useCallback((_: unknown, next: Viewport) => setViewport(next), []);
  const onMoveStart = useCallback((event: unknown) => {
    if (event) relayoutFitPending.current = false;
  }, []);

  const onEdgesChange = useCallback((changes: EdgeChange[]) => {
    const kept = changes.filter((change) => change.type === 'select');
    if (kept.length > 0) setEdges((current) => applyEdgeChanges(kept, current));
  }, []);

  const pane = paneRef.current;
  const shown = useMemo(
    () => {
      if (wholeMap) return null;
      const paneSize = { width: pane?.clientWidth ?? 0, height: pane?.clientHeight ?? 0 };
      const inView = phase('visible', () => nodesInView(nodes, sizes, viewport, paneSize, margin));
      return inView && !fitted.current ? new Set<string>() : inView;
    },
    [nodes, sizes, viewport, pane, wholeMap, margin],
  );
  const { drag } = mapDrag;
  const inView = useMemo(() => (shown ? nodes.filter((r) => shown.has(r.id)) : nodes), [nodes, shown]);
  // When the records change, a large map draws the pane first and the rest of what it draws a frame later.
  const paneDrawn = useMemo(() => {
    const last = lastDrawn.current;
    if (!shown || drag || !last || last.nodes === nodes || caughtUp === nodes) return inView;
    const paneSize = { width: pane?.clientWidth ?? 0, height: pane?.clientHeight ?? 0 };
    return paneFirst(inView, last.byId, sizes, viewport, paneSize, mustDraw);
  }, [inView, shown, drag, nodes, caughtUp, sizes, viewport, pane]);
  // Many nodes new to the drawing at once come over several frames, the pane's middle first.
  const paneSize = { width: pane?.clientWidth ?? 0, height: pane?.clientHeight ?? 0 };
  const firstDrawn = useDrawInBatches(paneDrawn, shown !== null && !drag, sizes, viewport, paneSize, mustDraw);
  const shownNodes = useMemo(() => presentDragNodes(firstDrawn, drag), [firstDrawn, drag]);
  const shownEdges = useMemo(() => {
    const ids = firstDrawn === inView ? shown : new Set(firstDrawn.map((r) => r.id));
    return presentDragEdges(ids ? edges.filter((e) => ids.has(e.source) && ids.has(e.target)) : edges, drag);
  }, [edges, shown, drag, firstDrawn, inView]);
  useLayoutEffect(() => {
    if (rebuiltAt.current !== null) markPhase('render', rebuiltAt.current);
    rebuiltAt.current = null;
    lastDrawn.current = shown ? { nodes, byId: new Map(shownNodes.map((r) => [r.id, r])) } : null;
    if (firstDrawn === inView) return;
    const frame = requestAnimationFrame(() => setCaughtUp(nodes));
    return () => cancelAnimationFrame(frame);
  }, [shownNodes]);

  return (
    <div className="rf-pane" ref={paneRef}>
      <ReactFlow<MindNodeRecord, Edge>
        className={flowers && gardenDrawn ? 'rf-garden-drawn' : undefined}
        nodes={shownNodes}
        edges={shownEdges}
        nodeTypes={NODE_TYPES}
        edgeTypes={EDGE_TYPES}
        onNodesChange={onNodesChange}
        onEdgesChange={onEdgesChange}
        onNodeMouseEnter={onNodeMouseEnter}
        onNodeMouseLeave={onNodeMouseLeave}
        onMove={onMove}
        onNodeDragStart={mapDrag.onNodeDragStart}
        onNodeDrag={mapDrag.onNodeDrag}
        onNodeDragStop={mapDrag.onNodeDragStop}
        onMoveStart={onMoveStart}
        nodeOrigin={NODE_ORIGIN}
        minZoom={MIN_ZOOM}
        maxZoom={MAX_ZOOM}
        zoomOnDoubleClick={false}
        nodesDraggable={false}
        nodesConnectable={false}
        elementsSelectable
        deleteKeyCode={null}
        selectionKeyCode={null}
        disableKeyboardA11y
        proOptions={PRO_OPTIONS}
      >
        <Background variant={BackgroundVariant.Dots} gap={24} color={props.dotColor} />
        <Controls position="bottom-left" showInteractive={false} />
        {garden && (
          <ViewportPortal>
            <GardenLayer nodes={nodes} render={garden} onTooLarge={warnGardenTooLarge} onDrawn={setGardenDrawn} />
          </ViewportPortal>
        )}
        {props.showStyleSwitcher && (
          <Panel position="top-left">
            <StyleSwitcher
              current={direction}
              labels={labels.directions}
              onPick={pickDirection}
              flowers={flowers}
              flowersLabel={labels.flowers}
              onFlowersToggle={props.onFlowersToggle ? toggleFlowers : undefined}
            />
          </Panel>
        )}
      </ReactFlow>
      {props.showMobileBar && !readOnly && <MobileNodeBar labels={labels} onPress={pressNodeBar} />}
      <div className="rf-measure-layer" ref={layerRef} aria-hidden="true" />
      {building !== null && <BuildProgress label={labels.building} fraction={building} />}
      {error !== null && (
        <div className="rf-error" role="alert">
          {error}
        </div>
      )}
    </div>
  );
}

function withSize(record: MindNodeRecord, sizes: ReadonlyMap<string, NodeSize>): MindNodeRecord {
  const size = sizes.get(record.id);
  if (!size || (record.measured?.width === size.width && record.measured?.height === size.height)) return record;
  return { ...record, measured: { width: size.width, height: size.height } };
}
