// Node keys and folds: a node's identity across parses is the path of
// segments (kind, level, topic without its anchor) from the root, with "#n"
// on the n-th repeat of a segment among siblings. Folds are sets of keys.
import { anchorIdOf, stripAnchorDef } from './anchors';
import { engine, readInts } from './engine';
import { encodeTree, preorder, topicOf } from './tree-encoding';
import type { LineKeyMaps, MindNode } from './types';

/** A node's own part of its key: kind, ":", level, ":", topic without a trailing anchor. */
export function nodeKeySegment(node: MindNode): string {
  const m = node.metadata;
  return `${m?.kind ?? 'list'}:${m?.level ?? 0}:${stripAnchorDef(topicOf(node))}`;
}

/** Calls `visit` with every node and its key, a node before its children, children in order. */
export function walkNodeKeys(root: MindNode, visit: (node: MindNode, key: string) => void): void {
  const tree = preorder(root);
  const { nodes, parents } = tree;
  const segments = nodes.map(nodeKeySegment);
  const repeats = engine.run(
    (e) => {
      const bytes = encodeTree(e, tree, (_node, i) => segments[i]!);
      return Int32Array.from(readInts(e, e.segmentRepeats(bytes, nodes.length)).subarray(1));
    },
    () => countRepeats(segments, parents),
  );
  const keys: string[] = new Array(nodes.length);
  for (let i = 0; i < nodes.length; i++) {
    const parent = parents[i]!;
    const n = repeats[i]!;
    keys[i] = parent < 0 ? 'ROOT' : keys[parent]! + segments[i]! + (n > 0 ? `#${n}` : '');
    visit(nodes[i]!, keys[i]!);
  }
}

function countRepeats(segments: readonly string[], parents: Int32Array): Int32Array {
  const seen = new Map<string, number>();
  const repeats = new Int32Array(segments.length);
  for (let i = 1; i < segments.length; i++) {
    const id = `${parents[i]}\u0000${segments[i]}`;
    const n = seen.get(id) ?? 0;
    repeats[i] = n;
    seen.set(id, n + 1);
  }
  return repeats;
}

/** The keys of folded nodes (`expanded` exactly false) that have children. */
export function collectFoldedKeys(root: MindNode): Set<string> {
  const folded = new Set<string>();
  walkNodeKeys(root, (node, key) => {
    if (node.expanded === false && node.children.length > 0) folded.add(key);
  });
  return folded;
}

/** Folds the nodes with children whose keys are in `folded` and unfolds the others; true when a flag changed. */
export function applyFoldedKeys(root: MindNode, folded: ReadonlySet<string>): boolean {
  let changed = false;
  walkNodeKeys(root, (node, key) => {
    if (node.children.length === 0) return;
    const expand = !folded.has(key);
    if ((node.expanded !== false) !== expand) {
      node.expanded = expand;
      changed = true;
    }
  });
  return changed;
}

/** Body lines to node keys and back, for every node that has a line (a later node wins a shared line). */
export function nodeLineKeyMaps(root: MindNode): LineKeyMaps {
  const lineToKey = new Map<number, string>();
  const keyToLine = new Map<string, number>();
  walkNodeKeys(root, (node, key) => {
    const line = node.metadata?.line;
    if (line === undefined) return;
    lineToKey.set(line, key);
    keyToLine.set(key, line);
  });
  return { lineToKey, keyToLine };
}

/** The nodes from the root to the first node whose topic defines anchor `id`, or null. */
export function pathToAnchor(root: MindNode, id: string): MindNode[] | null {
  const path: MindNode[] = [];
  const next: number[] = [];
  path.push(root);
  next.push(-1);
  while (path.length > 0) {
    const top = path.length - 1;
    const node = path[top]!;
    if (next[top] === -1) {
      if (anchorIdOf(topicOf(node)) === id) return path.slice();
      next[top] = 0;
    }
    const k = next[top]!;
    if (k < node.children.length) {
      next[top] = k + 1;
      path.push(node.children[k]!);
      next.push(-1);
    } else {
      path.pop();
      next.pop();
    }
  }
  return null;
}
