// The map's keyboard and the touch node bar wired to the canvas: the commands
// a key or a button may ask for (see `handleMapKey` and `nodeBarCommand`).
import { useCallback, useEffect, useMemo, useRef, type RefObject } from 'react';
import type { ReactFlowInstance } from '@xyflow/react';
import type { MindFlowCanvasProps } from './canvasProps';
import { addChildNode, addSiblingAfter, addSiblingBefore, deleteNodes, expandToLevel, insertParentNode, moveAmongSiblings } from './edits';
import { handleMapKey, type ChordState, type MapKeyCommands } from './mapKeys';
import { foldedKeysOf, type CanvasModel } from './model';
import { navigationTarget } from './navigation';
import { nodeBarCommand, type NodeBarButton } from './nodeBar';
import { selectNodeRecords, type MindNodeRecord } from './records';

const FIT_KEY_MS = 300;
const ZOOM_KEY_MS = 200;

/** What the keys need of the canvas. */
export interface MapKeysHost {
  model: CanvasModel;
  flow: ReactFlowInstance;
  props: RefObject<MindFlowCanvasProps>;
  records: RefObject<MindNodeRecord[]>;
  pane: RefObject<HTMLDivElement | null>;
  /** The node whose editor the next build opens. */
  editRequest: RefObject<string | null>;
  setNodes(records: MindNodeRecord[]): void;
  /** Draws the tree again from its layout. */
  rebuild(): void;
  writeSoon(): void;
  fitOver(duration: number): void;
  centerOn(id: string, force: boolean): void;
}

/** Listens for the map's keys while mounted; gives the node bar's press handler. */
export function useMapKeys(host: MapKeysHost) {
  const { model, flow, props, records, pane, editRequest, setNodes, writeSoon, fitOver, centerOn } = host;
  const rebuild = useRef(host.rebuild);
  rebuild.current = host.rebuild;
  const chord = useRef<ChordState>({ until: 0 }).current;
  const keyCommands = useMemo<MapKeyCommands>(() => {
    const render = () => rebuild.current();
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
        props.current.onFoldedKeysChange?.(foldedKeysOf(model));
      },
      fitView: () => fitOver(FIT_KEY_MS),
      zoomIn: () => void flow.zoomIn({ duration: ZOOM_KEY_MS }),
      zoomOut: () => void flow.zoomOut({ duration: ZOOM_KEY_MS }),
      zoomReset: () => void flow.zoomTo(1, { duration: ZOOM_KEY_MS }),
      navigate(direction) {
        const id = navigationTarget(model.root, model.selectedId, records.current, props.current.direction, direction);
        if (id === null) return;
        model.selectedId = id;
        setNodes(selectNodeRecords(records.current, id));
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
        const ids = records.current.filter((record) => record.selected && record.deletable).map((record) => record.id);
        changed(deleteNodes(model, ids));
      },
    };
  }, [model, flow, writeSoon, fitOver, centerOn, setNodes]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const scope = {
        host: pane.current?.parentElement ?? null,
        body: document.body,
        documentElement: document.documentElement,
        readOnly: props.current.readOnly,
        selectedId: model.selectedId,
        hoveredId: model.hoveredId,
      };
      handleMapKey(event, scope, chord, keyCommands, performance.now());
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [model, chord, keyCommands]);

  const pressNodeBar = useCallback(
    (button: NodeBarButton) => {
      const action = nodeBarCommand(button, model.selectedId, model.root?.id ?? null);
      if (!action) return;
      if (action.command === 'deleteSelection') keyCommands.deleteSelection();
      else keyCommands[action.command](action.id);
    },
    [model, keyCommands],
  );
  return pressNodeBar;
}
