import { describe, expect, it, vi } from 'vitest';
import { runNodeBarButton, type NodeBarRenderer } from './TreeWidgetNodeBar';

type Topic = NonNullable<NodeBarRenderer['currentNode']>;
const topicOf = (id: string, parent: boolean) => ({ id, nodeObj: { id, parent: parent ? {} : undefined } }) as unknown as Topic;

function renderer(current: Topic | null) {
  const rootTopic = topicOf('me0', false);
  const calls: string[] = [];
  const record =
    (name: string) =>
    (...args: unknown[]) => {
      calls.push(`${name} ${args.map((a) => (Array.isArray(a) ? a.map((t) => (t as { id: string }).id).join(',') : typeof a === 'string' ? a : (a as { id: string }).id)).join(' ')}`);
      return Promise.resolve();
    };
  const fake: NodeBarRenderer = {
    currentNode: current,
    nodeData: { id: 'me0' },
    findEle: vi.fn(() => rootTopic),
    selectNode: record('select') as never,
    addChild: record('addChild') as never,
    insertSibling: record('insertSibling') as never,
    beginEdit: record('beginEdit') as never,
    removeNodes: record('remove') as never,
  };
  return { fake, calls };
}

describe('runNodeBarButton', () => {
  it.each([
    ['addChild', 'me5', ['addChild me5']],
    ['addSibling', 'me5', ['insertSibling after me5']],
    ['edit', 'me5', ['beginEdit me5']],
    ['delete', 'me5', ['remove me5']],
    ['addChild', null, ['select me0', 'addChild me0']],
    ['addSibling', null, ['select me0', 'insertSibling after me0']],
    ['edit', null, ['select me0', 'beginEdit me0']],
    ['delete', null, []],
    ['delete', 'root', []],
  ] as const)('%s with current %s', (button, current, expected) => {
    const topic = current === null ? null : current === 'root' ? topicOf('me0', false) : topicOf(current, true);
    const { fake, calls } = renderer(topic);
    runNodeBarButton(fake, button);
    expect(calls).toEqual(expected);
  });
});
