// The drag to re-parent, as the canvas uses it: the drag state, the target
// under the dragged node as it moves, and the drop that moves the branch in
// the tree and writes it back.
import { useCallback, useMemo, useRef, useState, type RefObject } from 'react';
import type { NodeSize } from '../layout';
import { moveDrag, dropNode, startDrag, type DragState } from './drag';
import { findDropTarget, type DropRecord, type DropTree } from './dropTarget';
import { parentOf } from './edits';
import type { CanvasModel } from './model';
import type { MindNodeRecord } from './records';

/** What the drag needs of the canvas. */
export interface MapDragHost {
  model: CanvasModel;
  sizes: ReadonlyMap<string, NodeSize>;
  records: RefObject<MindNodeRecord[]>;
  /** Writes the tree back once the frame showing it is painted. */
  writeSoon(): void;
  /** Draws the tree again from its layout. */
  render(): void;
}

type DraggedNode = { id: string; position: { x: number; y: number }; measured?: { width?: number; height?: number } };

function treeOf(model: CanvasModel): DropTree {
  return { root: model.root, index: model.index, parentOf: (id) => parentOf(model, id) };
}

/** The drag state to draw with, and the canvas's node drag callbacks. */
export function useMapDrag(host: MapDragHost) {
  const hostRef = useRef(host);
  hostRef.current = host;
  const [drag, setDrag] = useState<DragState | null>(null);
  const dragRef = useRef<DragState | null>(null);
  // Every other node stays where it is during a drag: their boxes are taken once, at the start.
  const candidates = useRef<DropRecord[]>([]);

  const update = useCallback((next: DragState | null) => {
    if (next === dragRef.current) return;
    dragRef.current = next;
    setDrag(next);
  }, []);

  const targetOf = useCallback((node: DraggedNode) => {
    const { model, sizes } = hostRef.current;
    const measured = node.measured ?? sizes.get(node.id);
    return findDropTarget({ id: node.id, position: node.position, measured }, candidates.current, treeOf(model));
  }, []);

  const onNodeDragStart = useCallback(
    (_event: unknown, node: DraggedNode) => {
      const { sizes, records } = hostRef.current;
      candidates.current = records.current.map((r) => ({ id: r.id, position: r.position, measured: sizes.get(r.id) ?? r.measured }));
      update(startDrag(node));
    },
    [update],
  );

  const onNodeDrag = useCallback(
    (_event: unknown, node: DraggedNode) => {
      const current = dragRef.current;
      if (current && current.draggedId === node.id) update(moveDrag(current, targetOf(node)));
    },
    [update, targetOf],
  );

  const onNodeDragStop = useCallback(
    (_event: unknown, node: DraggedNode) => {
      const current = dragRef.current;
      const target = current && current.draggedId === node.id ? targetOf(node) : null;
      candidates.current = [];
      update(null);
      const { model, writeSoon, render } = hostRef.current;
      const dropped = target !== null && dropNode(model, node.id, target);
      // With or without a drop, every node goes back to its laid-out place.
      render();
      if (dropped) writeSoon();
    },
    [update, targetOf],
  );

  return useMemo(() => ({ drag, onNodeDragStart, onNodeDrag, onNodeDragStop }), [drag, onNodeDragStart, onNodeDrag, onNodeDragStop]);
}
