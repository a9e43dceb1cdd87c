// Markdown body to mind tree: the engine decides the structure and where
// each topic and content lies in the body; the nodes are built here from
// slices of the caller's own string, so every character stays exact.
import { engine, readInts, writeTexts } from './engine';
import { TASK_CODES } from './tasks';
import type { MindNode, MindTree, NodeMetadata, TaskState } from './types';

/** Where a parsed node's text lies in the body it came from. */
export interface NodeSource {
  /** 1-based line that ends the topic; 0 when the topic is not taken from the body. */
  topicEndLine: number;
  /** UTF-16 range of the topic's text in the body (escapes and task marker aside), or null. */
  topicRange: readonly [number, number] | null;
}

/** What one parse knows of its nodes: per node (by id number), the topic's last line and range. */
interface ParseRecord {
  nodes: MindNode[];
  /** Per node: topic end line, range start, range end (-1 without a range). */
  data: Int32Array;
}

// Every parsed node points at its parse's record: one shared object, no
// allocation per node.
const records = new WeakMap<MindNode, ParseRecord>();

/** Side data of a node made by `markdownToMindTree`, or undefined for other nodes. */
export function nodeSource(node: MindNode): NodeSource | undefined {
  const record = records.get(node);
  if (!record) return undefined;
  let index = Number(node.id.slice(2));
  if (record.nodes[index] !== node) index = record.nodes.indexOf(node); // a view renamed it
  const d = record.data;
  const start = d[index * 3 + 1]!;
  return { topicEndLine: d[index * 3]!, topicRange: start < 0 ? null : [start, d[index * 3 + 2]!] };
}

const KINDS: readonly NodeMetadata['kind'][] = ['root', 'heading', 'list'];
const NODE_FIELDS = 12;

/** Nodes built between two pauses of `markdownToMindTreeSteps`. */
const NODES_PER_STEP = 4000;

/** The mind tree of a Markdown body. Never fails: any text is a body. */
export function markdownToMindTree(body: string, title = 'Untitled'): MindTree {
  const root = engine.run(
    (e) => {
      const bounds = writeTexts(e, [body]);
      const build = buildNodes(readInts(e, e.parseTree(bounds[1]!)), body, title);
      for (;;) {
        const step = build.next();
        if (step.done) return step.value;
      }
    },
    () => fallbackRoot(body, title),
  );
  return { nodeData: root };
}

/**
 * `markdownToMindTree` with pauses, for a caller that spreads a large body's
 * parse over several tasks: each yield gives the share of nodes built so far,
 * and the generator returns the tree.
 */
export function* markdownToMindTreeSteps(body: string, title = 'Untitled'): Generator<number, MindTree> {
  const answer = parseAnswer(body);
  if (answer === null) return { nodeData: fallbackRoot(body, title) };
  yield 0;
  return yield* mindTreeFromParseSteps(answer, body, title);
}

/** The engine's answer for `body` as `parseOffThread` gives it, made on this thread; null without an engine. */
export function parseAnswer(body: string): Int32Array | null {
  // The answer is copied out: the engine may be called again before it is read.
  return engine.run(
    (e) => {
      const bounds = writeTexts(e, [body]);
      return readInts(e, e.parseTree(bounds[1]!)).slice();
    },
    () => null,
  );
}

/**
 * The tree of a body read straight from the engine's answer, nodes by number
 * (0 the root), without making them: for comparing a tree with a text.
 */
export interface AnswerTree {
  readonly count: number;
  kind(id: number): NodeMetadata['kind'];
  level(id: number): number;
  task(id: number): TaskState | undefined;
  topic(id: number): string;
  content(id: number): string;
  childCount(id: number): number;
  child(id: number, k: number): number;
}

/** The answer (of `body` under `title`) as an `AnswerTree`: each node as `markdownToMindTree` would make it. */
export function answerTree(answer: Int32Array, body: string, title = 'Untitled'): AnswerTree {
  const a = answerLayout(answer);
  const r = answer;
  const field = (id: number, k: number) => r[6 + id * NODE_FIELDS + k]!;
  return {
    count: a.count,
    kind: (id) => KINDS[field(id, 0)] ?? 'list',
    level: (id) => field(id, 1),
    task: (id) => (field(id, 2) === 0 || field(id, 4) === 0 ? undefined : TASK_CODES[field(id, 4) - 1]),
    topic: (id) => topicAt(r, a, id, body, title),
    content: (id) => contentAt(r, a, id, body),
    childCount: (id) => field(id, 11),
    child: (id, k) => r[a.kids + field(id, 10) + k]!,
  };
}

/** The tree of `body` from the engine's answer for it (see `parseOffThread`), built in steps as `markdownToMindTreeSteps` builds it. */
export function* mindTreeFromParseSteps(answer: Int32Array, body: string, title = 'Untitled'): Generator<number, MindTree> {
  return { nodeData: yield* buildNodes(answer, body, title) };
}

/** Where the parts of the engine's answer start: node fields, topic spans, content lines, child lists. */
interface AnswerLayout {
  count: number;
  rootFromTitle: boolean;
  spans: number;
  lines: number;
  kids: number;
}

function answerLayout(r: Int32Array): AnswerLayout {
  const count = r[1]!;
  const spans = 6 + count * NODE_FIELDS;
  const lines = spans + r[3]! * 2;
  return { count, rootFromTitle: r[2] === 1, spans, lines, kids: lines + r[4]! * 3 };
}

/** Node `id`'s topic as the answer gives it. */
function topicAt(r: Int32Array, a: AnswerLayout, id: number, body: string, title: string): string {
  const f = 6 + id * NODE_FIELDS;
  const topicCount = r[f + 7]!;
  const firstSpan = a.spans + r[f + 6]! * 2;
  let topic = topicCount > 0 ? body.slice(r[firstSpan]!, r[firstSpan + 1]!) : '';
  for (let k = 1; k < topicCount; k++) topic += body.slice(r[firstSpan + 2 * k]!, r[firstSpan + 2 * k + 1]!);
  if (id === 0 && a.rootFromTitle) return title;
  return topic === '' ? ' ' : topic;
}

/** Node `id`'s content as the answer gives it. */
function contentAt(r: Int32Array, a: AnswerLayout, id: number, body: string): string {
  const f = 6 + id * NODE_FIELDS;
  let content = '';
  const contentFirst = r[f + 8]!;
  const contentCount = r[f + 9]!;
  for (let k = 0; k < contentCount; k++) {
    const l = a.lines + (contentFirst + k) * 3;
    if (k > 0) content += '\n';
    const indent = r[l]!;
    if (indent > 0) content += ' '.repeat(indent);
    content += body.slice(r[l + 1]!, r[l + 2]!);
  }
  return content;
}

function metadataAt(r: Int32Array, id: number, content: string): NodeMetadata {
  const f = 6 + id * NODE_FIELDS;
  const kind = KINDS[r[f]!] ?? 'list';
  const line = r[f + 2]!;
  const task = r[f + 4]!;
  return line === 0 ? { kind, level: r[f + 1]!, content } : task === 0 ? { kind, level: r[f + 1]!, content, line } : { kind, level: r[f + 1]!, content, line, task: TASK_CODES[task - 1] };
}

/** Fills node `id`'s side data (topic end line and range) from the answer. */
function sourceAt(r: Int32Array, a: AnswerLayout, id: number, data: Int32Array): void {
  const f = 6 + id * NODE_FIELDS;
  const topicCount = r[f + 7]!;
  const firstSpan = a.spans + r[f + 6]! * 2;
  data[id * 3] = r[f + 3]!;
  data[id * 3 + 1] = topicCount > 0 ? r[firstSpan]! : -1;
  data[id * 3 + 2] = topicCount > 0 ? r[firstSpan + 2 * topicCount - 1]! : -1;
}

function* buildNodes(r: Int32Array, body: string, title: string): Generator<number, MindNode> {
  const a = answerLayout(r);
  const { count, kids } = a;
  const nodes: MindNode[] = new Array(count);
  const data = new Int32Array(count * 3);
  const record: ParseRecord = { nodes, data };
  for (let id = 0; id < count; id++) {
    const node: MindNode = { topic: topicAt(r, a, id, body, title), id: `me${id}`, children: [], metadata: metadataAt(r, id, contentAt(r, a, id, body)) };
    sourceAt(r, a, id, data);
    records.set(node, record);
    nodes[id] = node;
    if (id % NODES_PER_STEP === NODES_PER_STEP - 1) yield id / count;
  }
  for (let id = 0; id < count; id++) {
    const f = 6 + id * NODE_FIELDS;
    const first = r[f + 10]!;
    const n = r[f + 11]!;
    const children = nodes[id]!.children;
    for (let k = 0; k < n; k++) children.push(nodes[r[kids + first + k]!]!);
  }
  return nodes[0]!;
}

/**
 * True when `root` is a tree built here whose nodes still stand as the
 * answer places them: the same nodes under the same parents in the same
 * order, each with the id of its place. Topics and metadata may differ.
 */
function sameShape(r: Int32Array, a: AnswerLayout, root: MindNode): boolean {
  const record = records.get(root);
  if (!record || record.nodes.length !== a.count || record.nodes[0] !== root) return false;
  const nodes = record.nodes;
  for (let id = 0; id < a.count; id++) {
    const node = nodes[id]!;
    const f = 6 + id * NODE_FIELDS;
    const first = a.kids + r[f + 10]!;
    const n = r[f + 11]!;
    const children = node.children;
    if (children.length !== n || node.id !== `me${id}` || records.get(node) !== record) return false;
    for (let k = 0; k < n; k++) if (children[k] !== nodes[r[first + k]!]) return false;
  }
  return true;
}

/**
 * Gives the nodes of `root` (of `sameShape`) the topics and metadata of the
 * answer: a node whose topic or metadata differs gets the new ones (a new
 * metadata object, unless only its line moved, which is set in place), every
 * other node is left untouched. The nodes' side data follows the new body.
 */
function patchNodes(r: Int32Array, a: AnswerLayout, body: string, title: string, root: MindNode): void {
  const record = records.get(root)!;
  for (let id = 0; id < a.count; id++) {
    const node = record.nodes[id]!;
    const topic = topicAt(r, a, id, body, title);
    if (node.topic !== topic) node.topic = topic;
    const f = 6 + id * NODE_FIELDS;
    const content = contentAt(r, a, id, body);
    const meta = node.metadata;
    const kind = KINDS[r[f]!] ?? 'list';
    const line = r[f + 2]!;
    const task = r[f + 4]!;
    const same =
      meta !== undefined &&
      meta.kind === kind &&
      meta.level === r[f + 1]! &&
      meta.content === content &&
      meta.task === (line === 0 || task === 0 ? undefined : TASK_CODES[task - 1]) &&
      ('task' in meta) === (line !== 0 && task !== 0) &&
      (line === 0 ? !('line' in meta) : meta.line !== undefined);
    if (!same) node.metadata = metadataAt(r, id, content);
    else if (line !== 0 && meta.line !== line) meta.line = line;
    sourceAt(r, a, id, record.data);
  }
}

/**
 * The tree of `body` as `markdownToMindTree` gives it; where `previous` is a
 * tree made here that the body's tree matches in shape (the same nodes under
 * the same parents: a body whose topics, contents, tasks or lines changed),
 * `previous` itself is given back with those changed in place, so every node
 * the change left alone keeps its identity. `reused` says which was done.
 */
export function markdownToMindTreeReusing(body: string, title: string, previous: MindNode | null): { tree: MindTree; reused: boolean } {
  return engine.run(
    (e) => {
      const bounds = writeTexts(e, [body]);
      const r = readInts(e, e.parseTree(bounds[1]!));
      if (previous) {
        const a = answerLayout(r);
        if (sameShape(r, a, previous)) {
          patchNodes(r, a, body, title, previous);
          return { tree: { nodeData: previous }, reused: true };
        }
      }
      const build = buildNodes(r, body, title);
      for (;;) {
        const step = build.next();
        if (step.done) return { tree: { nodeData: step.value }, reused: false };
      }
    },
    () => ({ tree: { nodeData: fallbackRoot(body, title) }, reused: false }),
  );
}

// Without an engine the whole body stays the root's content: written back,
// nothing is lost.
function fallbackRoot(body: string, title: string): MindNode {
  return { topic: title, id: 'me0', children: [], metadata: { kind: 'root', level: 0, content: body.trim() } };
}
