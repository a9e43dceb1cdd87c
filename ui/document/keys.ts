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

/**
 * Walks the keys of the nodes `enter` leads to: the root, then the children
 * of every node for which `enter` returned true, a node before its children.
 * Keys are made only along the paths walked, so a walk towards a few nodes
 * of a large tree costs little.
 */
export function walkSomeNodeKeys(root: MindNode, enter: (node: MindNode, key: string) => boolean): void {
  const pending: [MindNode, string][] = [[root, 'ROOT']];
  while (pending.length > 0) {
    const [node, key] = pending.pop()!;
    if (!enter(node, key) || node.children.length === 0) continue;
    const seen = new Map<string, number>();
    const next: [MindNode, string][] = node.children.map((child) => {
      const segment = nodeKeySegment(child);
      const n = seen.get(segment) ?? 0;
      seen.set(segment, n + 1);
      return [child, key + segment + (n > 0 ? `#${n}` : '')];
    });
    for (let k = next.length - 1; k >= 0; k--) pending.push(next[k]!);
  }
}

function isFolded(node: MindNode): boolean {
  return node.expanded === false && node.children.length > 0;
}

/** The nodes on the way from the root to every node `wanted` picks, those included. */
function pathsTo(root: MindNode, wanted: (node: MindNode) => boolean): Set<MindNode> {
  const { nodes, parents } = preorder(root);
  const on = new Uint8Array(nodes.length);
  const found = new Set<MindNode>();
  for (let i = nodes.length - 1; i >= 0; i--) {
    if (!on[i] && !wanted(nodes[i]!)) continue;
    found.add(nodes[i]!);
    if (parents[i]! >= 0) on[parents[i]!] = 1;
  }
  return found;
}

/** The keys of folded nodes (`expanded` exactly false) that have children. */
export function collectFoldedKeys(root: MindNode): Set<string> {
  const folded = new Set<string>();
  const paths = pathsTo(root, isFolded);
  walkSomeNodeKeys(root, (node, key) => {
    if (!paths.has(node)) return false;
    if (isFolded(node)) folded.add(key);
    return true;
  });
  return folded;
}

/** The key of `target` in the tree under `root`, or null when it is not there. */
export function keyOfNode(root: MindNode, target: MindNode): string | null {
  let found: string | null = null;
  const paths = pathsTo(root, (node) => node === target);
  walkSomeNodeKeys(root, (node, key) => {
    if (node === target) found = key;
    return found === null && paths.has(node);
  });
  return found;
}

/** The first node, in walking order, whose key is `wanted`, or null. */
export function nodeWithKey(root: MindNode, wanted: string): MindNode | null {
  let found: MindNode | null = null;
  walkSomeNodeKeys(root, (node, key) => {
    if (found !== null) return false;
    if (key === wanted) found = node;
    return found === null && wanted.startsWith(key);
  });
  return found;
}

/** True when some key of the sorted list starts with `prefix`. */
function hasKeyStartingWith(sorted: readonly string[], prefix: string): boolean {
  let lo = 0;
  let hi = sorted.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (sorted[mid]! < prefix) lo = mid + 1;
    else hi = mid;
  }
  return lo < sorted.length && sorted[lo]!.startsWith(prefix);
}

/** Folds the nodes with children whose keys are in `folded` and unfolds the others; true when a flag changed. */
export function applyFoldedKeys(root: MindNode, folded: ReadonlySet<string>): boolean {
  let changed = false;
  const set = (node: MindNode, expand: boolean) => {
    if (node.children.length === 0 || (node.expanded !== false) === expand) return;
    node.expanded = expand;
    changed = true;
  };
  // Below a node whose key starts no folded key nothing is folded: those nodes are unfolded without keys.
  const unfoldAll = (top: MindNode) => {
    const pending = [top];
    while (pending.length > 0) {
      const node = pending.pop()!;
      set(node, true);
      for (const child of node.children) pending.push(child);
    }
  };
  const sorted = [...folded].sort();
  walkSomeNodeKeys(root, (node, key) => {
    if (!hasKeyStartingWith(sorted, key)) {
      unfoldAll(node);
      return false;
    }
    set(node, !folded.has(key));
    return true;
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
