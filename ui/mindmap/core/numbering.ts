// Node numbers of the map's badges: a node's place among its siblings and
// how many children it has, folded ones included.
import type { MindNode } from '../../document/types';

/** A node's position among its parent's children (from 1; null for the root) and its number of children. */
export interface NodeNumber {
  index: number | null;
  children: number;
}

/** The number record of every node of the tree, by id; folded nodes' children are counted too. */
export function nodeNumbering(root: MindNode): Map<string, NodeNumber> {
  const numbers = new Map<string, NodeNumber>();
  const pending: [MindNode, number | null][] = [[root, null]];
  while (pending.length > 0) {
    const [node, index] = pending.pop()!;
    const children = node.children ?? [];
    numbers.set(node.id, { index, children: children.length });
    for (let i = children.length - 1; i >= 0; i--) pending.push([children[i]!, i + 1]);
  }
  return numbers;
}

/** Badge text: the index (none for the root), then "(n)" when the node has n > 0 children; "" without a record. */
export function formatNodeNumber(record: NodeNumber | null | undefined): string {
  if (!record) return '';
  const index = record.index === null ? '' : String(record.index);
  return record.children > 0 ? `${index}(${record.children})` : index;
}
