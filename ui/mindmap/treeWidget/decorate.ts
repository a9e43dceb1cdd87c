// Marks the tree widget's topic elements from the tree: circular borders by
// depth and node numbers. Only classes and attributes change, so a mutation
// observer that watches added and removed elements does not see it.
import type { MindNode } from '../../document';
import { formatNodeNumber, nodeNumbering } from '../core';

/** What decorating reads of the settings, at each use. */
export interface DecorateOptions {
  /** Topics at this depth or shallower (the root is 1) are circular. */
  circularDepth: number;
  /** Whether topics show their node number. */
  numbers: boolean;
}

/** The depth of every node of the tree by id: the root 1, its children 2, and so on. */
export function nodeDepths(root: MindNode): Map<string, number> {
  const depths = new Map<string, number>();
  const pending: Array<[MindNode, number]> = [[root, 1]];
  while (pending.length > 0) {
    const [node, depth] = pending.pop()!;
    depths.set(node.id, depth);
    for (const child of node.children ?? []) pending.push([child, depth + 1]);
  }
  return depths;
}

type TopicElement = Element & { nodeObj?: MindNode };

/** Gives every topic element under `container` its circular class and its number attribute. */
export function decorateTopics(container: ParentNode, root: MindNode, options: DecorateOptions): void {
  const depths = nodeDepths(root);
  const numbers = options.numbers ? nodeNumbering(root) : null;
  for (const topic of container.querySelectorAll<TopicElement>('me-tpc')) {
    const id = topic.nodeObj?.id;
    if (id === undefined) continue;
    const depth = depths.get(id);
    topic.classList.toggle('ql-circular', depth !== undefined && depth <= options.circularDepth);
    if (numbers) {
      const text = formatNodeNumber(numbers.get(id));
      if (topic.getAttribute('data-ql-num') !== text) topic.setAttribute('data-ql-num', text);
    } else if (topic.hasAttribute('data-ql-num')) {
      topic.removeAttribute('data-ql-num');
    }
  }
}
