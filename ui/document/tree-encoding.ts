// Trees cross to the engine as flat records in preorder, built with an
// explicit stack (a crafted document nests thousands of levels deep).
import { type RawEngine, writeInts, writeTexts } from './engine';
import { TASK_CODES } from './tasks';
import type { MindNode, TaskState } from './types';

export const KIND_NAMES = ['root', 'heading', 'list'] as const;
const INPUT_FIELDS = 9;

/** The nodes of a tree in preorder, with each one's parent position (-1 for the root). */
export interface Preorder {
  nodes: MindNode[];
  parents: Int32Array;
}

export function preorder(root: MindNode): Preorder {
  const nodes: MindNode[] = [];
  const parentList: number[] = [];
  const stack: [MindNode, number][] = [[root, -1]];
  while (stack.length > 0) {
    const [node, parent] = stack.pop()!;
    const index = nodes.length;
    nodes.push(node);
    parentList.push(parent);
    const children = node.children ?? [];
    for (let k = children.length - 1; k >= 0; k--) stack.push([children[k]!, index]);
  }
  return { nodes, parents: Int32Array.from(parentList) };
}

function kindCode(kind: unknown): number {
  const k = KIND_NAMES.indexOf(kind as (typeof KIND_NAMES)[number]);
  return k < 0 ? 3 : k;
}

function levelOf(level: unknown): number | undefined {
  return typeof level === 'number' && Number.isFinite(level) ? Math.max(-1e6, Math.min(1e6, Math.trunc(level))) : undefined;
}

/**
 * Writes the tree into the engine's buffers: per node, `text(node, index)` as its
 * topic and its metadata's content; returns the bytes of text written.
 */
export function encodeTree(engine: RawEngine, tree: Preorder, text: (node: MindNode, index: number) => string): number {
  const { nodes, parents } = tree;
  const texts: string[] = new Array(nodes.length * 2);
  for (let i = 0; i < nodes.length; i++) {
    const content = nodes[i]!.metadata?.content;
    texts[2 * i] = text(nodes[i]!, i);
    texts[2 * i + 1] = typeof content === 'string' ? content : '';
  }
  const bounds = writeTexts(engine, texts);
  const records = new Int32Array(nodes.length * INPUT_FIELDS);
  for (let i = 0; i < nodes.length; i++) {
    const m = nodes[i]!.metadata;
    const level = levelOf(m?.level);
    const r = i * INPUT_FIELDS;
    records[r] = parents[i]!;
    records[r + 1] = m ? 1 | (level !== undefined ? 2 : 0) | (typeof m.content === 'string' ? 4 : 0) : 0;
    records[r + 2] = kindCode(m?.kind);
    records[r + 3] = level ?? 0;
    records[r + 4] = m?.task ? TASK_CODES.indexOf(m.task as TaskState) + 1 : 0;
    records[r + 5] = bounds[2 * i]!;
    records[r + 6] = bounds[2 * i + 1]!;
    records[r + 7] = bounds[2 * i + 1]!;
    records[r + 8] = bounds[2 * i + 2]!;
  }
  writeInts(engine, records);
  return bounds[texts.length]!;
}

/** A node's topic as a string (views may hand over anything). */
export function topicOf(node: MindNode): string {
  return typeof node.topic === 'string' ? node.topic : String(node.topic ?? '');
}
