// After an edit is written, the text may read back as another tree than the
// map shows: a heading dropped among list items can only be written after the
// list, and an item moved behind a heading falls into that heading's section.
// The map then takes the text's tree, so map and file show one structure.
import {
  answerTree,
  applyFoldedKeys,
  markdownToMindTree,
  mindTreeFromParseSteps,
  parseAnswer,
  parseOffThread,
  type AnswerTree,
  type MindNode,
  type WriteOptions,
} from '../../document';
import { phase } from './phaseMarks';
import { foldedKeysOf, rebuildIndex, writeModel, type CanvasModel, type WriteResult } from './model';

const isBlank = (text: string): boolean => text.trim() === '';

/** A node the writer leaves out: a blank topic, no content, and nothing under it but such nodes. */
function isEmptyLeaf(node: MindNode): boolean {
  return isBlank(node.topic) && !node.metadata?.content && node.children.every(isEmptyLeaf);
}

/** What the compare of a tree with its text reads of a node, on either side. */
interface TextSide<N> {
  kind(node: N): string;
  level(node: N): number;
  task(node: N): string | undefined;
  topic(node: N): string;
  content(node: N): string;
  children(node: N): readonly N[];
  isEmptyLeaf(node: N): boolean;
}

const TREE_SIDE: TextSide<MindNode> = {
  kind: (node) => node.metadata?.kind ?? 'list',
  level: (node) => node.metadata?.level ?? 0,
  task: (node) => node.metadata?.task,
  topic: (node) => node.topic,
  content: (node) => node.metadata?.content ?? '',
  children: (node) => node.children,
  isEmptyLeaf,
};

/** A tree read from the engine's answer, nodes by number, as a side of the compare. */
function answerSide(answer: AnswerTree): TextSide<number> {
  const children = (id: number): number[] => {
    const list: number[] = new Array(answer.childCount(id));
    for (let k = 0; k < list.length; k++) list[k] = answer.child(id, k);
    return list;
  };
  const isEmpty = (id: number): boolean => isBlank(answer.topic(id)) && !answer.content(id) && children(id).every(isEmpty);
  return {
    kind: answer.kind,
    level: answer.level,
    task: answer.task,
    topic: answer.topic,
    content: answer.content,
    children,
    isEmptyLeaf: isEmpty,
  };
}

/** Whether the two sides' trees differ in what a text holds (see `treesDiffer`). */
function sidesDiffer<A, B>(shown: A, a: TextSide<A>, parsed: B, b: TextSide<B>): boolean {
  const pending: [A, B][] = [[shown, parsed]];
  while (pending.length > 0) {
    const [x, y] = pending.pop()!;
    if (
      a.kind(x) !== b.kind(y) ||
      a.level(x) !== b.level(y) ||
      (a.task(x) ?? null) !== (b.task(y) ?? null) ||
      a.content(x) !== b.content(y) ||
      a.topic(x).trim() !== b.topic(y).trim()
    ) {
      return true;
    }
    const left = a.children(x).filter((child) => !a.isEmptyLeaf(child));
    const right = b.children(y).filter((child) => !b.isEmptyLeaf(child));
    if (left.length !== right.length) return true;
    left.forEach((child, i) => pending.push([child, right[i]!]));
  }
  return false;
}

/**
 * Whether the two trees differ in what a text holds: topics, kinds, levels,
 * tasks, contents, or which children each node has in which order. Nodes the
 * writer leaves out (empty leaves) do not count; folds and ids do not either.
 */
export function treesDiffer(shown: MindNode, parsed: MindNode): boolean {
  return sidesDiffer(shown, TREE_SIDE, parsed, TREE_SIDE);
}

/** `treesDiffer` with the text's tree read from the engine's answer, whose nodes are then never made. */
export function treeDiffersFromAnswer(shown: MindNode, answer: AnswerTree): boolean {
  return sidesDiffer(shown, TREE_SIDE, 0, answerSide(answer));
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
  if (model.root === null) return false;
  const answer = parseAnswer(body);
  if (answer === null) return followParsedText(model, body, title, markdownToMindTree(body, title).nodeData, foldedKeys);
  return followAnswer(model, body, title, answer, foldedKeys);
}

/**
 * `followWrittenText` with the engine's answer for `body` given. Most writes
 * read back as the tree shown, which the answer tells alone: the text's
 * nodes are made only when the trees differ.
 */
function followAnswer(model: CanvasModel, body: string, title: string, answer: Int32Array, foldedKeys?: ReadonlySet<string>): boolean {
  if (model.root === null || !treeDiffersFromAnswer(model.root, answerTree(answer, body, title))) return false;
  const steps = mindTreeFromParseSteps(answer, body, title);
  let step = steps.next();
  while (!step.done) step = steps.next();
  return followParsedText(model, body, title, step.value.nodeData, foldedKeys);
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
      return ints === null ? followWrittenText(model, body, title) : followAnswer(model, body, title, ints);
    });
    if (replaced) onReplaced(foldedKeysOf(model));
  });
  return written;
}
