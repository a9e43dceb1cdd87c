// The map's view: its viewport, fitting the whole map into the pane, and
// centring a node. A map fits once its first build is drawn, and once more
// with its sizes as drawn unless the user has moved the view or opened an
// editor by then.
import { useCallback, useRef, useState, type RefObject } from 'react';
import { getViewportForBounds, type ReactFlowInstance, type Viewport } from '@xyflow/react';
import type { NodeSize } from '../layout';
import type { MindFlowCanvasProps } from './canvasProps';
import type { MindNodeRecord } from './records';
import { CULL_MARGIN } from './visibility';

const FIT_PADDING = 0.2;
export const MIN_ZOOM = 0.2;
export const MAX_ZOOM = 4;

/** The box around all records, at their measured sizes (a record's position is its left edge, centred vertically). */
export function boundsOf(records: readonly MindNodeRecord[], sizes: ReadonlyMap<string, NodeSize>) {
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

/** When the map fits by itself: once after its first build with nodes, and once after its first relayout unless the view was kept. */
export function createFitRules() {
  let build = true;
  // The first relayout fits again with the sizes as drawn, unless the user has moved the view or opened an editor
  // by then: a map whose drawn sizes all match the measured ones has its first relayout only when a node grows.
  let relayout = true;
  return {
    afterBuild(hasNodes: boolean): boolean {
      if (!build || !hasNodes) return false;
      build = false;
      return true;
    },
    afterRelayout(): boolean {
      if (!relayout) return false;
      relayout = false;
      return true;
    },
    /** The user moved the view or opened an editor. */
    keepView(): void {
      relayout = false;
    },
  };
}

/** What fitting needs of the canvas. */
export interface FitHost {
  flow: ReactFlowInstance;
  sizes: ReadonlyMap<string, NodeSize>;
  records: RefObject<MindNodeRecord[]>;
  pane: RefObject<HTMLDivElement | null>;
  props: RefObject<MindFlowCanvasProps>;
}

export function useFit({ flow, sizes, records, pane, props }: FitHost) {
  const rules = useState(createFitRules)[0];
  const [viewport, setViewport] = useState<Viewport>({ x: 0, y: 0, zoom: 1 });
  // Until the first fit a large map draws nothing: what it would draw at the starting viewport is thrown away a frame later.
  const fitted = useRef(false);
  // The first fit draws the nodes in the pane alone, so the map shows a frame sooner; the margin around it follows.
  const [margin, setMargin] = useState(0);

  const fitOver = useCallback(
    (duration: number) => {
      const element = pane.current;
      const shown = records.current;
      if (!element || shown.length === 0) return;
      const next = getViewportForBounds(boundsOf(shown, sizes), element.clientWidth, element.clientHeight, MIN_ZOOM, MAX_ZOOM, FIT_PADDING);
      if (!fitted.current) requestAnimationFrame(() => setMargin(CULL_MARGIN));
      fitted.current = true;
      void flow.setViewport(next, duration > 0 ? { duration } : undefined);
      setViewport(next);
    },
    [flow, sizes],
  );
  const fitNow = useCallback(() => fitOver(0), [fitOver]);

  const centerOn = useCallback(
    (id: string, force: boolean) => {
      if (!force && !props.current.options.centerSelected) return;
      const record = records.current.find((r) => r.id === id);
      if (!record) return;
      const width = sizes.get(id)?.width ?? 0;
      void flow.setCenter(record.position.x + width / 2, record.position.y, { zoom: flow.getZoom(), duration: 300 });
    },
    [flow, sizes],
  );

  /** A build handed on its records: the first one with nodes fits in the next frame. */
  const fitAfterBuild = useCallback((count: number) => {
    if (rules.afterBuild(count > 0)) requestAnimationFrame(fitNow);
  }, [rules, fitNow]);
  /** Nodes measured ahead of drawing are fitted at once; the first relayout fits again with the sizes as drawn. */
  const fitAfterRelayout = useCallback(() => {
    if (rules.afterRelayout()) requestAnimationFrame(fitNow);
  }, [rules, fitNow]);
  const onMove = useCallback((_: unknown, next: Viewport) => setViewport(next), []);
  const onMoveStart = useCallback((event: unknown) => {
    if (event) rules.keepView();
  }, [rules]);

  return { viewport, margin, fitted, fitOver, fitNow, centerOn, fitAfterBuild, fitAfterRelayout, keepView: rules.keepView, onMove, onMoveStart };
}
