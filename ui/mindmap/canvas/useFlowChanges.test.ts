import { describe, expect, it } from 'vitest';
import type { NodeChange } from '@xyflow/react';
import type { MindNodeRecord } from './records';
import { selectionOf } from './useFlowChanges';

const select = (id: string, selected: boolean): NodeChange<MindNodeRecord> => ({ type: 'select', id, selected });
const moved: NodeChange<MindNodeRecord> = { type: 'position', id: 'a', position: { x: 1, y: 2 } };

describe('the node a batch of canvas changes selects', () => {
  it.each<[string, NodeChange<MindNodeRecord>[], string | null, string | null | undefined]>([
    ['no select change keeps the selection', [moved], 'a', undefined],
    ['a click on another node: the old one deselected, the new one selected', [select('a', false), select('b', true)], 'a', 'b'],
    ['the new one reported before the old one is let go', [select('b', true), select('a', false)], 'a', 'b'],
    ['the first of two selected wins', [select('b', true), select('c', true)], null, 'b'],
    ['the selected node let go alone clears the selection', [select('a', false)], 'a', null],
    ['another node let go leaves the selection', [select('c', false)], 'a', undefined],
  ])('%s', (_name, changes, selectedId, expected) => {
    expect(selectionOf(changes, selectedId)).toBe(expected);
  });
});
