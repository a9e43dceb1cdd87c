// Dragging a node onto another: the drag state, what the canvas shows while
// a drag is on (the ghost, the target's zone, a copy at the old place), and
// the move a drop makes in the tree.
import type { Edge } from '@xyflow/react';
import type { MindNode } from '../../document';
import { DRAG_ORIGIN_ID, isInSubtree, type DropTarget } from './dropTarget';
import { parentOf } from './edits';
import { parseIntoModel, rebuildIndex, type CanvasModel } from './model';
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
  rebuildIndex(model);
  model.selectedId = node.id;
  return true;
}

function hasHeading(node: MindNode): boolean {
  const pending: MindNode[] = [node];
  while (pending.length > 0) {
    const next = pending.pop()!;
    if (next.metadata?.kind === 'heading') return true;
    pending.push(...next.children);
  }
  return false;
}

/**
 * Whether the written body would parse back with `id` elsewhere. Two
 * placements the text cannot hold: a heading (the node or one inside it)
 * under a list item, which the writer can only put after the list's lines;
 * and anything but a heading after a heading among its siblings, whose
 * lines then fall into that heading's section. Asked after the write-back,
 * when every node carries the kind it was written as.
 */
export function dropDrifts(model: CanvasModel, id: string): boolean {
  const node = model.index.get(id);
  if (!node) return false;
  const parent = parentOf(model, id);
  if (parent && node.metadata?.kind !== 'heading') {
    const at = parent.children.indexOf(node);
    if (parent.children.slice(0, at).some((sibling) => sibling.metadata?.kind === 'heading')) return true;
  }
  if (!hasHeading(node)) return false;
  for (let above = parent; above; above = parentOf(model, above.id)) {
    if (above.metadata?.kind === 'list') return true;
  }
  return false;
}

/** The first node in tree order with the given text and kind: where a drifted node turned up after the parse. */
export function findByTopic(model: CanvasModel, topic: string, kind: string | undefined): string | null {
  if (!model.root) return null;
  const pending: MindNode[] = [model.root];
  while (pending.length > 0) {
    const node = pending.pop()!;
    if (node.topic === topic && node.metadata?.kind === kind) return node.id;
    for (let i = node.children.length - 1; i >= 0; i--) pending.push(node.children[i]!);
  }
  return null;
}

/**
 * After the write-back of a drop: when the moved node drifts (see
 * `dropDrifts`), the tree is parsed again from the body just written, so
 * the map shows what the text says, and the moved node is selected where
 * it landed. True when the tree was replaced.
 */
export function reparseAfterDrift(model: CanvasModel, id: string, body: string, title: string, foldedKeys: ReadonlySet<string>): boolean {
  if (!dropDrifts(model, id)) return false;
  const moved = model.index.get(id)!;
  model.lastBody = null;
  // The moved node is looked up by its text below: the parse need not carry the selection over.
  model.selectedId = null;
  parseIntoModel(model, body, title, foldedKeys);
  model.selectedId = findByTopic(model, moved.topic, moved.metadata?.kind);
  return true;
}
