// Test helpers for the layouts: trees written as "r(a(a1 a2) b-(b1))" (a name
// ending in "-" is folded), seeded random trees and sizes, and checks of a
// layout against tables of expected rows.
import { expect } from 'vitest';
import type { MindNode } from '../../document/types';
import type { AttachSide, LayoutNode, LayoutOptions, MindLayout, NodeSize } from './types';

/** A tree from its outline: names, children in brackets. Every node gets metadata, so `meta` is checked too. */
export function tree(text: string): MindNode {
  const tokens = text.match(/[^\s(),]+|[()]/g) ?? [];
  const made = (name: string, depth: number): MindNode => {
    const folded = name.endsWith('-');
    const id = folded ? name.slice(0, -1) : name;
    const node: MindNode = {
      topic: id.toUpperCase(),
      id,
      children: [],
      metadata: { kind: depth === 0 ? 'root' : 'list', level: depth === 0 ? 1 : 0, content: '' },
    };
    if (folded) node.expanded = false;
    return node;
  };
  const root = made(tokens[0]!, 0);
  const open: MindNode[] = [];
  let last = root;
  for (const token of tokens.slice(1)) {
    if (token === '(') open.push(last);
    else if (token === ')') open.pop();
    else {
      last = made(token, open.length);
      open[open.length - 1]!.children.push(last);
    }
  }
  return root;
}

/** A chain of `depth` nodes, each the only child of the one before. */
export function chain(depth: number): MindNode {
  const root: MindNode = { topic: 'n0', id: 'n0', children: [] };
  let node = root;
  for (let i = 1; i < depth; i++) {
    const child: MindNode = { topic: `n${i}`, id: `n${i}`, children: [] };
    node.children.push(child);
    node = child;
  }
  return root;
}

/** Sizes from a record of id → [width, height]. */
export function sizes(record: Record<string, [number, number]>): Map<string, NodeSize> {
  return new Map(Object.entries(record).map(([id, [width, height]]) => [id, { width, height }]));
}

/** A small seeded generator (mulberry32): numbers in [0, 1). */
export function seeded(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** A random tree of up to `maxNodes` nodes, some folded, with random sizes for most of them. */
export function randomTree(random: () => number, maxNodes: number): { root: MindNode; sizes: Map<string, NodeSize> } {
  const count = 1 + Math.floor(random() * maxNodes);
  const all: MindNode[] = [];
  const boxes = new Map<string, NodeSize>();
  for (let i = 0; i < count; i++) {
    const node: MindNode = { topic: `t${i}`, id: `n${i}`, children: [] };
    if (i > 0) all[Math.floor(random() * i)]!.children.push(node);
    all.push(node);
    if (random() < 0.8) boxes.set(node.id, { width: 10 + random() * 300, height: 10 + random() * 160 });
  }
  for (const node of all) if (node.children.length > 0 && random() < 0.1) node.expanded = false;
  return { root: all[0]!, sizes: boxes };
}

/** The nodes a layout must list: all but those under a folded node, in pre-order. */
export function shownNodes(root: MindNode): MindNode[] {
  const shown: MindNode[] = [];
  const pending = [root];
  while (pending.length > 0) {
    const node = pending.pop()!;
    shown.push(node);
    if (node.expanded !== false) for (let k = node.children.length - 1; k >= 0; k--) pending.push(node.children[k]!);
  }
  return shown;
}

/** An expected node: its fields; `kids` has children, `folded` has them folded away. */
export type NodeRow = [
  id: string,
  x: number,
  y: number,
  depth: number,
  parentId: string | null,
  side: 1 | -1,
  childSide: LayoutNode['childSide'],
  branchIndex: number,
  children?: 'kids' | 'folded',
];

/** An expected edge; fishbone edges add kind, base x and run per rise. */
export type EdgeRow = [
  source: string,
  target: string,
  side: 1 | -1,
  sourceSide: AttachSide,
  targetSide: AttachSide,
  branchIndex: number,
  kind?: 'bone' | 'rib',
  baseX?: number,
  runPerRise?: number,
];

/** A case of a layout's table: the tree in outline text, its sizes and options, and the layout expected. */
export interface LayoutCase {
  name: string;
  tree: string;
  sizes?: Map<string, NodeSize>;
  options?: LayoutOptions;
  nodes: NodeRow[];
  edges: EdgeRow[];
}

/** Checks every field of every node and edge, in list order, positions to 0.001. */
export function expectLayout(root: MindNode, layout: MindLayout, nodes: NodeRow[], edges: EdgeRow[]): void {
  const byId = new Map(shownNodes(root).map((n) => [n.id, n]));
  expect(layout.nodes.map((n) => n.id)).toEqual(nodes.map((row) => row[0]));
  nodes.forEach(([id, x, y, depth, parentId, side, childSide, branchIndex, children], i) => {
    const node = layout.nodes[i]!;
    const where = `node ${id}`;
    expect(node.x, where).toBeCloseTo(x, 3);
    expect(node.y, where).toBeCloseTo(y, 3);
    expect(node.obj, where).toBe(byId.get(id));
    expect(node.meta, where).toBe(byId.get(id)!.metadata);
    expect({ depth: node.depth, parentId: node.parentId, side: node.side, childSide: node.childSide }, where).toEqual({ depth, parentId, side, childSide });
    expect({ branchIndex: node.branchIndex, hasChildren: node.hasChildren, collapsed: node.collapsed }, where).toEqual({
      branchIndex,
      hasChildren: children !== undefined,
      collapsed: children === 'folded',
    });
  });
  expect(layout.edges.map((e) => e.id)).toEqual(edges.map(([source, target]) => `${source}->${target}`));
  edges.forEach(([source, target, side, sourceSide, targetSide, branchIndex, kind, baseX, runPerRise], i) => {
    const { baseX: gotBase, runPerRise: gotRun, ...rest } = layout.edges[i]!;
    const where = `edge ${source}->${target}`;
    expect(rest, where).toEqual({ id: `${source}->${target}`, source, target, side, sourceSide, targetSide, branchIndex, ...(kind ? { kind } : {}) });
    if (baseX === undefined) expect([gotBase, gotRun], where).toEqual([undefined, undefined]);
    else {
      expect(gotBase, where).toBeCloseTo(baseX, 3);
      expect(gotRun, where).toBeCloseTo(runPerRise!, 3);
    }
  });
}
