// After an edit is written, the text may read back as another tree than the
// map shows: a heading dropped among list items can only be written after the
// list, and an item moved behind a heading falls into that heading's section.
// The map then takes the text's tree, so map and file show one structure.
import { applyFoldedKeys, markdownToMindTree, mindTreeFromParseSteps, parseOffThread, type MindNode, type WriteOptions } from '../../document';
import { phase } from './phaseMarks';
import { foldedKeysOf, rebuildIndex, writeModel, type CanvasModel, type WriteResult } from './model';

const isBlank = (text: string): boolean => text.trim() === '';

/** A node the writer leaves out: a blank topic, no content, and nothing under it but such nodes. */
function isEmptyLeaf(node: MindNode): boolean {
  return isBlank(node.topic) && !node.metadata?.content && node.children.every(isEmptyLeaf);
}

/** What the text holds of a node itself, children aside. */
function ownText(node: MindNode): string {
  const m = node.metadata;
  return JSON.stringify([m?.kind ?? 'list', m?.level ?? 0, m?.task ?? null, node.topic.trim(), m?.content ?? '']);
}

/**
 * Whether the two trees differ in what a text holds: topics, kinds, levels,
 * tasks, contents, or which children each node has in which order. Nodes the
 * writer leaves out (empty leaves) do not count; folds and ids do not either.
 */
export function treesDiffer(shown: MindNode, parsed: MindNode): boolean {
  const pending: [MindNode, MindNode][] = [[shown, parsed]];
  while (pending.length > 0) {
    const [a, b] = pending.pop()!;
    if (ownText(a) !== ownText(b)) return true;
    const left = a.children.filter((child) => !isEmptyLeaf(child));
    const right = b.children.filter((child) => !isEmptyLeaf(child));
    if (left.length !== right.length) return true;
    left.forEach((child, i) => pending.push([child, right[i]!]));
  }
  return false;
}

/** The nodes of a map's tree in the order their lines stand in its written text (the root only when it is written). */
function writtenOrder(root: MindNode): MindNode[] {
  const order: MindNode[] = [];
  const pending = [root];
  while (pending.length > 0) {
    const node = pending.pop()!;
    if (isEmptyLeaf(node)) continue;
    if (node !== root || (root.metadata?.level ?? 1) >= 1) order.push(node);
    for (let i = node.children.length - 1; i >= 0; i--) pending.push(node.children[i]!);
  }
  return order;
}

/** The nodes of a parsed tree in the order of their lines in the text. */
function lineOrder(root: MindNode): MindNode[] {
  const nodes: MindNode[] = [];
  const pending = [root];
  while (pending.length > 0) {
    const node = pending.pop()!;
    if (!isEmptyLeaf(node) && node.metadata?.line !== undefined) nodes.push(node);
    pending.push(...node.children);
  }
  return nodes.sort((a, b) => a.metadata!.line! - b.metadata!.line!);
}

/**
 * Where each node of the map's tree stands in the tree parsed from its
 * written text: every written node starts one line, so the n-th line of one
 * is the n-th of the other. When the two count their lines otherwise, only
 * the root maps (to the root).
 */
export function landingPlaces(shown: MindNode, parsed: MindNode): Map<MindNode, MindNode> {
  const from = writtenOrder(shown);
  const to = lineOrder(parsed);
  const places = new Map<MindNode, MindNode>();
  if (from.length === to.length) from.forEach((node, i) => places.set(node, to[i]!));
  // A root that is not written (a title) stays the root.
  if (!places.has(shown)) places.set(shown, parsed);
  return places;
}

/**
 * After a write of the map's tree as `body`: when the text reads back as
 * another tree, the map takes that tree. Each node keeps its fold where it
 * landed (folds of the store otherwise), and the selected and hovered nodes
 * follow theirs. True when the tree was replaced.
 */
export function followWrittenText(model: CanvasModel, body: string, title: string, foldedKeys?: ReadonlySet<string>): boolean {
  return model.root !== null && followParsedText(model, body, title, markdownToMindTree(body, title).nodeData, foldedKeys);
}

/** `followWrittenText` with the text's tree given: `parsed` is the tree of `body` under `title`. */
function followParsedText(model: CanvasModel, body: string, title: string, parsed: MindNode, foldedKeys?: ReadonlySet<string>): boolean {
  const shown = model.root;
  if (!shown) return false;
  if (!treesDiffer(shown, parsed)) return false;
  if (foldedKeys) applyFoldedKeys(parsed, foldedKeys);
  const places = landingPlaces(shown, parsed);
  for (const [node, landed] of places) {
    if (landed.children.length > 0 && node.expanded !== undefined) landed.expanded = node.expanded;
  }
  const follow = (id: string | null): string | null => {
    const node = id === null ? undefined : model.index.get(id);
    return (node && places.get(node)?.id) ?? null;
  };
  const selected = follow(model.selectedId);
  const hovered = follow(model.hoveredId);
  model.root = parsed;
  model.lastBody = body;
  model.lastTitle = title;
  rebuildIndex(model);
  model.selectedId = selected;
  model.hoveredId = hovered;
  return true;
}

/**
 * Writes the map's tree, then lets the map take the tree its text reads back
 * as (`followWrittenText`); `replaced` says the map must be drawn again. The
 * folds handed on are those of the tree the map ends with.
 */
export function writeFollowingText(model: CanvasModel, options: WriteOptions, title: string): WriteResult & { replaced?: boolean } {
  const written = phase('write', () => writeModel(model, options));
  if (!written.ok || !phase('follow', () => followWrittenText(model, written.body, title))) return written;
  return { ...written, foldedKeys: foldedKeysOf(model), replaced: true };
}

/**
 * `writeFollowingText`, with the text read back in a worker where one can
 * run: the body is handed back at once, and once the worker has parsed it the
 * map takes the text's tree if it is another, unless the map changed since
 * (`changed`, or another body written or parsed): `onReplaced` then gets the
 * folds of the tree the map ends with. Without a worker it is
 * `writeFollowingText`.
 */
export function writeFollowingLater(
  model: CanvasModel,
  options: WriteOptions,
  title: string,
  changed: () => boolean,
  onReplaced: (foldedKeys: Set<string>) => void,
): WriteResult & { replaced?: boolean } {
  const written = phase('write', () => writeModel(model, options));
  if (!written.ok) return written;
  const answer = parseOffThread(written.body);
  if (!answer) {
    if (!phase('follow', () => followWrittenText(model, written.body, title))) return written;
    return { ...written, foldedKeys: foldedKeysOf(model), replaced: true };
  }
  const { body } = written;
  const lastTitle = model.lastTitle;
  const stale = () => model.lastBody !== body || model.lastTitle !== lastTitle || changed();
  void answer.then((ints) => {
    if (stale()) return;
    const replaced = phase('follow', () => {
      if (ints === null) return followWrittenText(model, body, title);
      const steps = mindTreeFromParseSteps(ints, body, title);
      let step = steps.next();
      while (!step.done) step = steps.next();
      return followParsedText(model, body, title, step.value.nodeData);
    });
    if (replaced) onReplaced(foldedKeysOf(model));
  });
  return written;
}
