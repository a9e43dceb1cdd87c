// The map's tree and what the edits do to it, as plain functions over the
// canvas state: the view calls them and draws what they leave behind.
import {
  applyFoldedKeys,
  collectFoldedKeys,
  markdownToMindTree,
  markdownToMindTreeReusing,
  markdownToMindTreeSteps,
  mindTreeFromParseSteps,
  parseOffThread,
  mindTreeToMarkdown,
  keyOfNode,
  nodeWithKey,
  pathToAnchor,
  type MindNode,
  type MindTree,
  type WriteOptions,
} from '../../document';
import { markPhase } from './phaseMarks';

/** The state of one mounted map that outlives a render. */
export interface CanvasModel {
  root: MindNode | null;
  /** Every node of the tree by id. */
  index: Map<string, MindNode>;
  /** The body last written or parsed, and the title it was parsed with. */
  lastBody: string | null;
  lastTitle: string | null;
  selectedId: string | null;
  /** The node under the pointer, the keys' target when nothing is selected. */
  hoveredId: string | null;
  /** The number in the id of the next node made on the map. */
  nextLiveId: number;
}

/** A fresh state with no tree. */
export function createCanvasModel(): CanvasModel {
  return { root: null, index: new Map(), lastBody: null, lastTitle: null, selectedId: null, hoveredId: null, nextLiveId: 0 };
}

/** Indexes every node of the tree by id again, after nodes were added or removed. */
export function rebuildIndex(model: CanvasModel): void {
  model.index.clear();
  if (!model.root) return;
  const pending: MindNode[] = [model.root];
  while (pending.length > 0) {
    const node = pending.pop()!;
    model.index.set(node.id, node);
    for (let i = node.children.length - 1; i >= 0; i--) pending.push(node.children[i]!);
  }
}

/**
 * Parses `body` into the tree unless it is the body the map holds already
 * under the same title; folds follow `foldedKeys` when given, and the
 * selection follows its node's key (cleared when the node is gone). True
 * when the tree was replaced.
 */
export function parseIntoModel(model: CanvasModel, body: string, title: string, foldedKeys?: ReadonlySet<string>): boolean {
  const steps = parseWith(model, body, title, foldedKeys, function* (): Generator<number, MindTree> {
    // A body whose tree keeps the shape of the one shown changes that tree in place (see
    // `markdownToMindTreeReusing`); its folds then come from `foldedKeys` alone, as a fresh tree's do.
    if (!foldedKeys) return markdownToMindTree(body, title);
    return markdownToMindTreeReusing(body, title, model.root).tree;
  });
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}

/**
 * `parseIntoModel` with pauses for a large body: the engine reads it in a
 * worker where one runs (the job yields the promise of that), and each
 * number yielded is the share of the parse done.
 */
export function parseIntoModelSteps(
  model: CanvasModel,
  body: string,
  title: string,
  foldedKeys?: ReadonlySet<string>,
): Generator<number | PromiseLike<unknown>, boolean> {
  return parseWith(model, body, title, foldedKeys, () => treeSteps(body, title));
}

function* treeSteps(body: string, title: string): Generator<number | PromiseLike<unknown>, MindTree> {
  const start = performance.now();
  const read = parseOffThread(body);
  let answer: Int32Array | null = null;
  if (read) {
    yield read.then((ints) => {
      markPhase('parse-worker', start);
      answer = ints;
    });
    yield 0.5;
  }
  if (answer === null) return yield* markdownToMindTreeSteps(body, title);
  const from = read ? 0.5 : 0;
  const building = mindTreeFromParseSteps(answer, body, title);
  for (;;) {
    const step = building.next();
    if (step.done) return step.value;
    yield from + (1 - from) * step.value;
  }
}

function* parseWith(
  model: CanvasModel,
  body: string,
  title: string,
  foldedKeys: ReadonlySet<string> | undefined,
  parse: () => Generator<number | PromiseLike<unknown>, MindTree>,
): Generator<number | PromiseLike<unknown>, boolean> {
  if (body === model.lastBody && title === model.lastTitle) return false;
  const selected = model.selectedId !== null && model.root ? model.index.get(model.selectedId) : undefined;
  const selectedKey = selected && model.root ? keyOfNode(model.root, selected) : null;
  const root = (yield* parse()).nodeData;
  model.lastBody = body;
  model.lastTitle = title;
  if (foldedKeys) applyFoldedKeys(root, foldedKeys);
  // A tree changed in place keeps its nodes and their ids, so its index holds.
  if (root !== model.root) {
    model.root = root;
    rebuildIndex(model);
  }
  model.selectedId = selectedKey === null ? null : (nodeWithKey(root, selectedKey)?.id ?? null);
  if (model.hoveredId !== null && !model.index.has(model.hoveredId)) model.hoveredId = null;
  return true;
}

/** Folds exactly the nodes whose keys are given; true when a flag changed. */
export function applyOutsideFolds(model: CanvasModel, foldedKeys: ReadonlySet<string>): boolean {
  return model.root ? applyFoldedKeys(model.root, foldedKeys) : false;
}

/** The folded keys of the tree. */
export function foldedKeysOf(model: CanvasModel): Set<string> {
  return model.root ? collectFoldedKeys(model.root) : new Set();
}

/** Folds an unfolded node with children, or unfolds a folded one; false for a leaf or an unknown id. */
export function toggleFold(model: CanvasModel, id: string): boolean {
  const node = model.index.get(id);
  if (!node || node.children.length === 0) return false;
  node.expanded = node.expanded === false;
  return true;
}

/** Ticks a task ("done" then), or unticks a done one; false for a node without a task. */
export function toggleTask(model: CanvasModel, id: string): boolean {
  const meta = model.index.get(id)?.metadata;
  if (!meta?.task) return false;
  meta.task = meta.task === 'done' ? 'todo' : 'done';
  return true;
}

/**
 * Gives a node the edited text, trimmed (one space when empty); in the root
 * and in headings, which hold one line, each line break becomes a space.
 * False for an unknown id.
 */
export function renameNode(model: CanvasModel, id: string, text: string): boolean {
  const node = model.index.get(id);
  if (!node) return false;
  const oneLine = node === model.root || node.metadata?.kind === 'heading' || node.metadata?.kind === 'root';
  const cleaned = (oneLine ? text.replace(/\r\n|\r|\n/g, ' ') : text).trim();
  node.topic = cleaned === '' ? ' ' : cleaned;
  return true;
}

/** What a write-back gives: the body and the folds to hand on, or why there is no body. */
export type WriteResult = { ok: true; body: string; foldedKeys: Set<string> } | { ok: false; error: string };

/** The body of the tree, remembered so that it is not parsed again when it comes back; a failure leaves everything as it was. */
export function writeModel(model: CanvasModel, options: WriteOptions): WriteResult {
  if (!model.root) return { ok: false, error: 'There is no map to write.' };
  let body: string;
  try {
    body = mindTreeToMarkdown(model.root, options);
  } catch (error) {
    return { ok: false, error: error instanceof Error ? error.message : String(error) };
  }
  model.lastBody = body;
  return { ok: true, body, foldedKeys: collectFoldedKeys(model.root) };
}

/** Opens the folds on the way to an anchor's node; the node and whether a fold opened, or null when no node defines it. */
export function revealAnchor(model: CanvasModel, anchorId: string): { target: MindNode; expanded: boolean } | null {
  if (!model.root) return null;
  const path = pathToAnchor(model.root, anchorId);
  if (!path) return null;
  let expanded = false;
  for (const node of path.slice(0, -1)) {
    if (node.expanded === false) {
      node.expanded = true;
      expanded = true;
    }
  }
  return { target: path[path.length - 1]!, expanded };
}

/** The mouse entered (`entered` true) or left a node; leaving clears the hovered id only when it names that node. */
export function trackHover(model: CanvasModel, id: string, entered: boolean): void {
  if (entered) model.hoveredId = id;
  else if (model.hoveredId === id) model.hoveredId = null;
}
