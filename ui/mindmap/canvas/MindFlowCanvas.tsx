// The map canvas: it holds the map's tree and caches, and wires the units the
// map is made of, each in its own file: the builds (useMapBuild, rebuildSteps)
// and size-driven relayouts (useRelayout) over the layout and records
// (useMapLayout), the visible set that is drawn (useDrawnSet), the view and
// its fits (useFit), the write-back of map edits (useWriteBack), what nodes,
// keys and the canvas report (useNodeActions, useMapKeys, useFlowChanges),
// rebuilds on a new look (useLookChanges), image export (useMapExport) and the
// garden (useGardenWarning).
import { useCallback, useEffect, useImperativeHandle, useRef, useState } from 'react';
import { Background, BackgroundVariant, Controls, Panel, ReactFlow, useReactFlow, ViewportPortal, type Edge } from '@xyflow/react';
import type { MindDirection } from '../directions';
import { GardenLayer } from '../flowers/GardenLayer';
import type { NodeSize } from '../layout';
import { BuildProgress } from './BuildProgress';
import type { MindFlowCanvasProps } from './canvasProps';
import { FishboneEdge } from './FishboneEdge';
import { vibrateBriefly } from './haptic';
import { longPressDrag } from './longPress';
import { SizeCache } from './measure';
import { MindNodeView } from './MindNodeView';
import { MobileNodeBar } from './MobileNodeBar';
import { createCanvasModel } from './model';
import { NodeHtmlCache } from './nodeHtml';
import type { MindNodeRecord } from './records';
import { StyleSwitcher } from './StyleSwitcher';
import { useDrawnSet } from './useDrawnSet';
import { MAX_ZOOM, MIN_ZOOM, useFit } from './useFit';
import { useFlowChanges } from './useFlowChanges';
import { useGardenWarning } from './useGardenWarning';
import { useLookChanges } from './useLookChanges';
import { useMapBuild } from './useMapBuild';
import { useMapDrag } from './useMapDrag';
import { useMapExport } from './useMapExport';
import { useMapKeys } from './useMapKeys';
import { useMapLayout } from './useMapLayout';
import { useNodeActions } from './useNodeActions';
import { useRelayout } from './useRelayout';
import { useWriteBack } from './useWriteBack';

const NODE_TYPES = { mind: MindNodeView };
const EDGE_TYPES = { fishbone: FishboneEdge };
// The canvas's props stay the same objects from render to render: a new one makes the canvas update its store and
// redraw every node view on each render of the map.
const NODE_ORIGIN: [number, number] = [0, 0.5];
const PRO_OPTIONS = { hideAttribution: true };

export type { MindCanvasHandle, MindFlowCanvasProps } from './canvasProps';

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
  const editRequest = useRef<string | null>(null);
  const layerRef = useRef<HTMLDivElement>(null);
  const paneRef = useRef<HTMLDivElement>(null);
  const [error, setError] = useState<string | null>(null);

  const { nodes, records: recordsRef, setNodes, edges, setEdges, layoutNow, layoutSteps, edgesOf } = useMapLayout(model, sizes, propsRef);

  const { viewport, margin, fitted, fitOver, fitNow, centerOn, fitAfterBuild, fitAfterRelayout, keepView, onMove, onMoveStart } = useFit({
    flow,
    sizes,
    records: recordsRef,
    pane: paneRef,
    props: propsRef,
  });

  // Assigned by the builds (`useMapBuild`), once the actions exist; the actions reach it through the ref.
  const rebuildRef = useRef<() => void>(() => {});

  const { flushWrite, writeSoon, writeEdit, registerEditorFlush } = useWriteBack({
    model,
    props: propsRef,
    rebuild: () => rebuildRef.current(),
    setError,
  });

  const relayoutSoon = useRelayout({ sizes, records: recordsRef, setNodes, setEdges, layoutNow, edgesOf, fitAfterRelayout });
  const actions = useNodeActions({
    model,
    props: propsRef,
    sizes,
    sizeCache,
    records: recordsRef,
    editRequest,
    setNodes,
    rebuild: () => rebuildRef.current(),
    writeEdit,
    registerEditorFlush,
    relayoutSoon,
    centerOn,
    keepView,
  });

  const pressNodeBar = useMapKeys({
    model,
    flow,
    props: propsRef,
    records: recordsRef,
    pane: paneRef,
    editRequest,
    setNodes,
    rebuild: () => rebuildRef.current(),
    writeSoon,
    fitOver,
    centerOn,
  });

  const pickDirection = useCallback((picked: MindDirection) => propsRef.current.onDirectionChange?.(picked), []);
  const toggleFlowers = useCallback(() => propsRef.current.onFlowersToggle?.(), []);
  const { gardenDrawn, setGardenDrawn, warnGardenTooLarge } = useGardenWarning();

  const { wholeMap, exportImage } = useMapExport({ pane: paneRef, records: recordsRef, nodes, sizes, edges });

  useImperativeHandle(props.handle, () => ({ fitView: fitNow, exportImage }), [fitNow, exportImage]);

  const { building, rebuiltAt } = useMapBuild({
    model,
    props: propsRef,
    sizes,
    sizeCache,
    html: htmlCache,
    measuredData,
    layer: layerRef,
    records: recordsRef,
    editRequest,
    actions,
    layoutNow,
    layoutSteps,
    edgesOf,
    setNodes,
    setEdges,
    fitAfterBuild,
    flushWrite,
    setError,
    rebuild: rebuildRef,
  });

  useLookChanges(props, model, rebuildRef, fitNow);
  const { direction, labels, readOnly, garden } = props;
  const flowers = garden !== undefined;

  const mapDrag = useMapDrag({ model, sizes, records: recordsRef, writeSoon, render: () => rebuildRef.current() });
  useEffect(
    () => longPressDrag(paneRef.current?.parentElement ?? null, !readOnly, () => (propsRef.current.onLongPress ?? vibrateBriefly)()),
    [readOnly],
  );

  const { onNodesChange, onNodeMouseEnter, onNodeMouseLeave, onEdgesChange } = useFlowChanges({ model, records: recordsRef, setNodes, setEdges });

  const { shownNodes, shownEdges } = useDrawnSet({
    nodes,
    edges,
    sizes,
    viewport,
    pane: paneRef.current,
    margin,
    wholeMap,
    fitted,
    drag: mapDrag.drag,
    rebuiltAt,
  });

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
