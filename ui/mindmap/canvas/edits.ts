// Tree edits made from the map: adding, inserting, reordering and deleting
// nodes and opening levels. Each works on the canvas state only and says
// whether anything changed; the view writes the body and draws again.
import type { MindNode } from '../../document';
import { rebuildIndex, type CanvasModel } from './model';

/** The parent of a node in the tree; null for the root or an unknown id. */
export function parentOf(model: CanvasModel, id: string): MindNode | null {
  if (!model.root || !model.index.has(id)) return null;
  const pending: MindNode[] = [model.root];
  while (pending.length > 0) {
    const node = pending.pop()!;
    for (const child of node.children) {
      if (child.id === id) return node;
      pending.push(child);
    }
  }
  return null;
}

/** A node made on the map: one space as its text until it is renamed, so the body leaves it out. */
function newNode(model: CanvasModel): MindNode {
  const node: MindNode = { topic: ' ', id: `live-${model.nextLiveId}`, children: [] };
  model.nextLiveId += 1;
  return node;
}

/**
 * Runs `create` and, when it made a node, indexes it and selects it: the
 * common end of every add. The new node's id, or null when nothing changed.
 */
export function insertNewNode(model: CanvasModel, create: () => MindNode | null): string | null {
  const node = create();
  if (!node) return null;
  // Every other node stays in the tree: only the new one joins the index.
  model.index.set(node.id, node);
  model.selectedId = node.id;
  return node.id;
}

/** Appends a new last child to a node, unfolding it first. */
export function addChildNode(model: CanvasModel, id: string): string | null {
  return insertNewNode(model, () => {
    const node = model.index.get(id);
    if (!node) return null;
    if (node.expanded === false) node.expanded = true;
    const child = newNode(model);
    node.children.push(child);
    return child;
  });
}

function addSibling(model: CanvasModel, id: string, offset: 0 | 1): string | null {
  return insertNewNode(model, () => {
    const parent = parentOf(model, id);
    if (!parent) return null;
    const sibling = newNode(model);
    parent.children.splice(parent.children.findIndex((child) => child.id === id) + offset, 0, sibling);
    return sibling;
  });
}

/** A new sibling right after a node; nothing for the root. */
export function addSiblingAfter(model: CanvasModel, id: string): string | null {
  return addSibling(model, id, 1);
}

/** A new sibling right before a node; nothing for the root. */
export function addSiblingBefore(model: CanvasModel, id: string): string | null {
  return addSibling(model, id, 0);
}

/** A new node in a node's place, holding the node as its only child; it keeps the node's kind and level. Nothing for the root. */
export function insertParentNode(model: CanvasModel, id: string): string | null {
  return insertNewNode(model, () => {
    const parent = parentOf(model, id);
    if (!parent) return null;
    const at = parent.children.findIndex((child) => child.id === id);
    const node = parent.children[at]!;
    const wrapper = newNode(model);
    if (node.metadata) wrapper.metadata = { kind: node.metadata.kind, level: node.metadata.level, content: '' };
    wrapper.children.push(node);
    parent.children[at] = wrapper;
    return wrapper;
  });
}

/** Swaps a node with its previous (−1) or next (+1) sibling; false when there is none. */
export function moveAmongSiblings(model: CanvasModel, id: string, delta: -1 | 1): boolean {
  const parent = parentOf(model, id);
  if (!parent) return false;
  const i = parent.children.findIndex((child) => child.id === id);
  const j = i + delta;
  if (j < 0 || j >= parent.children.length) return false;
  const siblings = parent.children;
  [siblings[i], siblings[j]] = [siblings[j]!, siblings[i]!];
  return true;
}

/** Removes the given nodes with their subtrees; a removed selection passes to its parent. True when any was removed. */
export function deleteNodes(model: CanvasModel, ids: readonly string[]): boolean {
  let removed = false;
  for (const id of ids) {
    const parent = parentOf(model, id);
    if (!parent) continue;
    parent.children = parent.children.filter((child) => child.id !== id);
    if (model.selectedId === id) model.selectedId = parent.id;
    removed = true;
  }
  if (removed) rebuildIndex(model);
  if (model.selectedId !== null && !model.index.has(model.selectedId)) model.selectedId = null;
  return removed;
}

/** Removes the selected node unless it is the root; its parent becomes the selection. */
export function deleteSelectedNode(model: CanvasModel): boolean {
  return model.selectedId !== null && deleteNodes(model, [model.selectedId]);
}

/**
 * Shows `level` levels below the root's children: nodes with children at
 * depth d (0 for the root's children) are unfolded exactly when d < level.
 * The root keeps its own fold. False when there is no tree.
 */
export function expandToLevel(model: CanvasModel, level: number): boolean {
  if (!model.root) return false;
  const pending: [MindNode, number][] = model.root.children.map((child) => [child, 0]);
  while (pending.length > 0) {
    const [node, depth] = pending.pop()!;
    if (node.children.length === 0) continue;
    node.expanded = depth < level;
    for (const child of node.children) pending.push([child, depth + 1]);
  }
  return true;
}
