// Mind tree to Markdown. The engine lays the text out and answers with
// pieces that refer to the tree's own strings; the metadata it infers or
// corrects is stored on the caller's nodes, as the views rely on.
import { engine, readInts } from './engine';
import { encodeTree, KIND_NAMES, preorder, topicOf, type Preorder } from './tree-encoding';
import type { MindNode, NodeMetadata, WriteOptions } from './types';

function option(value: number | undefined, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? Math.max(-1e6, Math.min(1e6, Math.trunc(value))) : fallback;
}

/** Stores on the nodes the metadata the write gave them (kind, inferred or written level). */
function applyMetadata(tree: Preorder, r: Int32Array, at: number, written: boolean): void {
  for (let i = 0; i < tree.nodes.length; i++) {
    const node = tree.nodes[i]!;
    const level = r[at + 3 * i + (written ? 2 : 1)]!;
    const m = node.metadata;
    if (!m) {
      node.metadata = { kind: KIND_NAMES[r[at + 3 * i]!] ?? 'list', level, content: '' };
      continue;
    }
    if (typeof m.content !== 'string') m.content = '';
    if (typeof m.level !== 'number' || m.level !== level) (m as NodeMetadata).level = level;
  }
}

function runWrite(root: MindNode, options: WriteOptions, written: boolean): string | null {
  const tree = preorder(root);
  return engine.run(
    (e) => {
      const count = tree.nodes.length;
      const bytes = encodeTree(e, tree, topicOf);
      const r = readInts(e, e.writeTree(bytes, count, option(options.maxHeadingLevel, 3), option(options.listIndent, 2)));
      const pieces = r[1]!;
      const literalLength = r[2]!;
      const metaAt = 3 + pieces * 4;
      const literalAt = metaAt + count * 3;
      applyMetadata(tree, r, metaAt, written);
      if (!written) return null;
      let literals = '';
      for (let k = 0; k < literalLength; k += 4096) {
        literals += String.fromCharCode(...r.subarray(literalAt + k, literalAt + Math.min(literalLength, k + 4096)));
      }
      const parts: string[] = new Array(pieces);
      for (let k = 0; k < pieces; k++) {
        const p = 3 + k * 4;
        const source = r[p]!;
        const node = tree.nodes[r[p + 1]!]!;
        const begin = r[p + 2]!;
        const end = r[p + 3]!;
        if (source === 0) parts[k] = literals.slice(begin, end);
        else if (source === 1) parts[k] = topicOf(node).slice(begin, end);
        else if (source === 2) parts[k] = node.metadata!.content.slice(begin, end);
        else parts[k] = ' '.repeat(end - begin);
      }
      return parts.join('');
    },
    () => (written ? fallbackText(tree) : null),
  );
}

/**
 * The body text of a tree: "-" bullets, "#" headings that follow the tree,
 * fixed blank-line rules. Stores inferred metadata and corrected heading
 * levels on the nodes it is given. Never fails.
 */
export function mindTreeToMarkdown(root: MindNode, options: WriteOptions = {}): string {
  return runWrite(root, options, true)!;
}

/** Gives every node without metadata its kind and level, and fills missing content and levels. */
export function inferNodeMetadata(root: MindNode, maxHeadingLevel: number): void {
  runWrite(root, { maxHeadingLevel }, false);
}

// Without an engine: every topic and content, in order, so that nothing is lost.
function fallbackText(tree: Preorder): string {
  const parts: string[] = [];
  for (const node of tree.nodes) {
    const topic = topicOf(node).trim();
    if (topic) parts.push(topic);
    if (node.metadata?.content) parts.push(node.metadata.content);
  }
  return `${parts.join('\n\n')}\n`;
}
