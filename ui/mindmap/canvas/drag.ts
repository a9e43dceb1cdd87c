// Dragging a node onto another: the drag state, what the canvas shows while
// a drag is on (the ghost, the target's zone, a copy at the old place), and
// the move a drop makes in the tree.
import type { Edge } from '@xyflow/react';
import { DRAG_ORIGIN_ID, isInSubtree, type DropTarget } from './dropTarget';
import { parentOf } from './edits';
import type { CanvasModel } from './model';
import type { MindNodeRecord } from './records';

/** A drag under way: the node, where it would land now, and where it started. */
export interface DragState {
  draggedId: string;
  target: DropTarget | null;
  origin: { x: number; y: number };
}

/** The state at the start of a drag of `record`. */
export function startDrag(record: { id: string; position: { x: number; y: number } }): DragState {
  return { draggedId: record.id, target: null, origin: { x: record.position.x, y: record.position.y } };
}

/** The state with a new target; the same state when the target did not change. */
export function moveDrag(state: DragState, target: DropTarget | null): DragState {
  const same = state.target === target || (state.target !== null && target !== null && state.target.id === target.id && state.target.mode === target.mode);
  return same ? state : { ...state, target };
}

const measureNothing = (): void => {};

/**
 * The records as drawn while a drag is on: the dragged node marked as the
 * ghost, the target marked with its zone, and a still copy of the dragged
 * node at its old place. Records that do not change keep their identity.
 */
export function presentDragNodes(records: readonly MindNodeRecord[], drag: DragState | null): MindNodeRecord[] {
  if (!drag) return records as MindNodeRecord[];
  let dragged: MindNodeRecord | undefined;
  const shown = records.map((record) => {
    if (record.id === drag.draggedId) {
      dragged = record;
      return { ...record, data: { ...record.data, dragState: 'dragging' as const } };
    }
    if (drag.target && record.id === drag.target.id) {
      return { ...record, data: { ...record.data, dragState: 'dropTarget' as const, dropMode: drag.target.mode } };
    }
    return record;
  });
  if (!dragged) return shown;
  const { dragState: _state, dropMode: _mode, ...data } = dragged.data;
  shown.push({
    ...dragged,
    id: DRAG_ORIGIN_ID,
    position: { ...drag.origin },
    draggable: false,
    selectable: false,
    deletable: false,
    selected: false,
    dragging: false,
    data: { ...data, autoEdit: false, actions: { ...data.actions, onMeasure: measureNothing } },
  });
  return shown;
}

/** The edges while a drag is on: those of the dragged node hang on its copy at the old place. */
export function presentDragEdges(edges: readonly Edge[], drag: DragState | null): Edge[] {
  if (!drag) return edges as Edge[];
  const id = drag.draggedId;
  return edges.map((edge) => {
    if (edge.source !== id && edge.target !== id) return edge;
    return {
      ...edge,
      source: edge.source === id ? DRAG_ORIGIN_ID : edge.source,
      target: edge.target === id ? DRAG_ORIGIN_ID : edge.target,
    };
  });
}

/**
 * Moves a node to where a drop target says: as the target's last child
 * (unfolding it) or next to it, counted after the node left its old place.
 * The moved node becomes the selection. False, with nothing changed, for an
 * unknown node, the root, or a place inside the node's own subtree.
 */
export function dropNode(model: CanvasModel, id: string, target: DropTarget): boolean {
  const node = model.index.get(id);
  const onto = model.index.get(target.id);
  const from = parentOf(model, id);
  if (!node || !onto || !from || isInSubtree(node, onto.id)) return false;
  const into = target.mode === 'child' ? onto : parentOf(model, onto.id);
  if (!into) return false;
  from.children = from.children.filter((child) => child !== node);
  if (target.mode === 'child') {
    if (into.expanded === false) into.expanded = true;
    into.children.push(node);
  } else {
    const at = into.children.indexOf(onto) + (target.mode === 'after' ? 1 : 0);
    into.children.splice(at, 0, node);
  }
  // The same nodes stay in the tree, so the index holds.
  model.selectedId = node.id;
  return true;
}
