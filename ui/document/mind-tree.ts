// Markdown body to mind tree: the engine decides the structure and where
// each topic and content lies in the body; the nodes are built here from
// slices of the caller's own string, so every character stays exact.
import { engine, readInts, writeTexts } from './engine';
import { TASK_CODES } from './tasks';
import type { MindNode, MindTree, NodeMetadata } from './types';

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
  // The engine's answer is copied out: the engine may be called again between the steps.
  const answer = engine.run(
    (e) => {
      const bounds = writeTexts(e, [body]);
      return readInts(e, e.parseTree(bounds[1]!)).slice();
    },
    () => null,
  );
  if (answer === null) return { nodeData: fallbackRoot(body, title) };
  yield 0;
  return yield* mindTreeFromParseSteps(answer, body, title);
}

/** The tree of `body` from the engine's answer for it (see `parseOffThread`), built in steps as `markdownToMindTreeSteps` builds it. */
export function* mindTreeFromParseSteps(answer: Int32Array, body: string, title = 'Untitled'): Generator<number, MindTree> {
  return { nodeData: yield* buildNodes(answer, body, title) };
}

function* buildNodes(r: Int32Array, body: string, title: string): Generator<number, MindNode> {
  const count = r[1]!;
  const rootFromTitle = r[2] === 1;
  const spans = 6 + count * NODE_FIELDS;
  const lines = spans + r[3]! * 2;
  const kids = lines + r[4]! * 3;
  const nodes: MindNode[] = new Array(count);
  const data = new Int32Array(count * 3);
  const record: ParseRecord = { nodes, data };
  for (let id = 0; id < count; id++) {
    const f = 6 + id * NODE_FIELDS;
    const kind = KINDS[r[f]!] ?? 'list';
    const line = r[f + 2]!;
    const task = r[f + 4]!;
    const topicFirst = r[f + 6]!;
    const topicCount = r[f + 7]!;
    const firstSpan = spans + topicFirst * 2;
    let topic = topicCount > 0 ? body.slice(r[firstSpan]!, r[firstSpan + 1]!) : '';
    for (let k = 1; k < topicCount; k++) topic += body.slice(r[firstSpan + 2 * k]!, r[firstSpan + 2 * k + 1]!);
    if (id === 0 && rootFromTitle) topic = title;
    else if (topic === '') topic = ' ';
    let content = '';
    const contentFirst = r[f + 8]!;
    const contentCount = r[f + 9]!;
    for (let k = 0; k < contentCount; k++) {
      const l = lines + (contentFirst + k) * 3;
      if (k > 0) content += '\n';
      const indent = r[l]!;
      if (indent > 0) content += ' '.repeat(indent);
      content += body.slice(r[l + 1]!, r[l + 2]!);
    }
    const metadata: NodeMetadata =
      line === 0 ? { kind, level: r[f + 1]!, content } : task === 0 ? { kind, level: r[f + 1]!, content, line } : { kind, level: r[f + 1]!, content, line, task: TASK_CODES[task - 1] };
    const node: MindNode = { topic, id: `me${id}`, children: [], metadata };
    data[id * 3] = r[f + 3]!;
    data[id * 3 + 1] = topicCount > 0 ? r[firstSpan]! : -1;
    data[id * 3 + 2] = topicCount > 0 ? r[firstSpan + 2 * topicCount - 1]! : -1;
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

// Without an engine the whole body stays the root's content: written back,
// nothing is lost.
function fallbackRoot(body: string, title: string): MindNode {
  return { topic: title, id: 'me0', children: [], metadata: { kind: 'root', level: 0, content: body.trim() } };
}
