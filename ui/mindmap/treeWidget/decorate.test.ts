// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import type { MindNode } from '../../document';
import { decorateTopics, nodeDepths } from './decorate';

const leaf = (id: string): MindNode => ({ id, topic: id, children: [] });
/** root → a (→ a1 → a1x), b; `a` folded children still count for numbers. */
function tree(): MindNode {
  const a1: MindNode = { id: 'a1', topic: 'a1', children: [leaf('a1x')] };
  return { id: 'root', topic: 'root', children: [{ id: 'a', topic: 'a', children: [a1] }, leaf('b')] };
}

/** A topic element for every node id given, as the renderer makes them. */
function topics(root: MindNode, ids: string[]): HTMLElement {
  const container = document.createElement('div');
  const byId = new Map<string, MindNode>();
  const pending = [root];
  while (pending.length) {
    const node = pending.pop()!;
    byId.set(node.id, node);
    pending.push(...node.children);
  }
  for (const id of ids) {
    const topic = document.createElement('me-tpc') as HTMLElement & { nodeObj?: MindNode };
    topic.nodeObj = byId.get(id);
    topic.dataset.id = id;
    container.appendChild(topic);
  }
  return container;
}

const state = (container: HTMLElement) =>
  Array.from(container.querySelectorAll<HTMLElement>('me-tpc')).map((t) => [t.dataset.id, t.classList.contains('ql-circular'), t.getAttribute('data-ql-num')]);

describe('nodeDepths', () => {
  it('counts the root as 1', () => {
    expect(Object.fromEntries(nodeDepths(tree()))).toEqual({ root: 1, a: 2, a1: 3, a1x: 4, b: 2 });
  });
});

describe('decorateTopics', () => {
  it.each([
    [0, false, [['root', false, null], ['a', false, null], ['a1', false, null], ['b', false, null]]],
    [2, false, [['root', true, null], ['a', true, null], ['a1', false, null], ['b', true, null]]],
    [1, true, [['root', true, '(2)'], ['a', false, '1(1)'], ['a1', false, '1(1)'], ['b', false, '2']]],
  ])('circular depth %d, numbers %s', (circularDepth, numbers, expected) => {
    const root = tree();
    const container = topics(root, ['root', 'a', 'a1', 'b']);
    decorateTopics(container, root, { circularDepth, numbers });
    expect(state(container)).toEqual(expected);
  });

  it('takes both marks away again when the settings change', () => {
    const root = tree();
    const container = topics(root, ['root', 'a']);
    decorateTopics(container, root, { circularDepth: 3, numbers: true });
    decorateTopics(container, root, { circularDepth: 0, numbers: false });
    expect(state(container)).toEqual([
      ['root', false, null],
      ['a', false, null],
    ]);
  });
});
