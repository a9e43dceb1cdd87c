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

/** Why a tree was not written back; the caller keeps the text it had. */
export class WriteBackError extends Error {
  override name = 'WriteBackError';

  constructor(
    /** `too-large`: the text would pass its size limit; `engine-failed`: the engine stopped on the tree. */
    readonly reason: 'too-large' | 'engine-failed',
    message: string,
  ) {
    super(message);
  }
}

/** writeTree answers [length, pieces (-1: over the limit), literal length, text KiB, limit KiB], then the pieces. */
const HEADER = 5;

/** What a write hands over before the text is joined: a copy of its pieces and its literals. */
type Written = { pieces: Int32Array; literals: string } | { textKiB: number; limitKiB: number };

const mib = (kib: number) => (kib / 1024).toFixed(1);

function runWrite(root: MindNode, options: WriteOptions, written: boolean): string | null {
  const tree = preorder(root);
  // Only the engine's part runs inside `run`: an error while joining the text
  // is not a trap of the engine.
  const result = engine.run<Written | null | 'failed'>(
    (e) => {
      const count = tree.nodes.length;
      const bytes = encodeTree(e, tree, topicOf);
      const r = readInts(e, e.writeTree(bytes, count, option(options.maxHeadingLevel, 3), option(options.listIndent, 2)));
      const pieces = r[1]!;
      const literalLength = r[2]!;
      const metaAt = HEADER + Math.max(pieces, 0) * 4;
      const literalAt = metaAt + count * 3;
      // A write that fails leaves the nodes as they were.
      if (written && pieces < 0) return { textKiB: r[3]!, limitKiB: r[4]! };
      applyMetadata(tree, r, metaAt, written);
      if (!written) return null;
      let literals = '';
      for (let k = 0; k < literalLength; k += 4096) {
        literals += String.fromCharCode(...r.subarray(literalAt + k, literalAt + Math.min(literalLength, k + 4096)));
      }
      return { pieces: r.slice(HEADER, metaAt), literals };
    },
    () => (written ? 'failed' : null),
  );
  if (result === null) return null;
  if (result === 'failed') {
    throw new WriteBackError('engine-failed', 'The map could not be written back as Markdown: the document engine stopped on it.');
  }
  if (!('pieces' in result)) {
    throw new WriteBackError(
      'too-large',
      `The map could not be written back as Markdown: its text would take ${mib(result.textKiB)} MiB, ` +
        `over the limit of ${mib(result.limitKiB)} MiB (every line is indented by its depth).`,
    );
  }
  const { pieces, literals } = result;
  const parts: string[] = new Array(pieces.length / 4);
  for (let k = 0; k < parts.length; k++) {
    const p = k * 4;
    const source = pieces[p]!;
    const node = tree.nodes[pieces[p + 1]!]!;
    const begin = pieces[p + 2]!;
    const end = pieces[p + 3]!;
    if (source === 0) parts[k] = literals.slice(begin, end);
    else if (source === 1) parts[k] = topicOf(node).slice(begin, end);
    else if (source === 2) parts[k] = node.metadata!.content.slice(begin, end);
    else parts[k] = ' '.repeat(end - begin);
  }
  return parts.join('');
}

/**
 * The body text of a tree: "-" bullets, "#" headings that follow the tree,
 * fixed blank-line rules. Stores inferred metadata and corrected heading
 * levels on the nodes it is given. Throws a `WriteBackError`, the nodes
 * left as they were, when the text cannot be made (over its size limit, or
 * the engine failed): nothing else stands in for the engine's text.
 */
export function mindTreeToMarkdown(root: MindNode, options: WriteOptions = {}): string {
  return runWrite(root, options, true)!;
}

/** Gives every node without metadata its kind and level, and fills missing content and levels. */
export function inferNodeMetadata(root: MindNode, maxHeadingLevel: number): void {
  runWrite(root, { maxHeadingLevel }, false);
}
