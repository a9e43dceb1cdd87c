import { describe, expect, it } from 'vitest';
import { NODE_BAR_BUTTONS, nodeBarCommand, type NodeBarButton } from './nodeBar';
import { defaultMindLabels } from './options';

const ROOT = 'me0';
const CHILD = 'me3';

describe('the mobile node bar', () => {
  it.each<[NodeBarButton, string | null, ReturnType<typeof nodeBarCommand>]>([
    ['addChild', CHILD, { command: 'addChild', id: CHILD }],
    ['addChild', null, { command: 'addChild', id: ROOT }],
    ['addChild', ROOT, { command: 'addChild', id: ROOT }],
    ['addSibling', CHILD, { command: 'addSiblingAfter', id: CHILD }],
    ['addSibling', null, null],
    ['addSibling', ROOT, null],
    ['edit', CHILD, { command: 'startEditing', id: CHILD }],
    ['edit', null, { command: 'startEditing', id: ROOT }],
    ['delete', CHILD, { command: 'deleteSelection', id: CHILD }],
    ['delete', ROOT, null],
    ['delete', null, null],
  ])('%s with %s selected asks for %j', (button, selected, expected) => {
    expect(nodeBarCommand(button, selected, ROOT)).toEqual(expected);
  });

  it('does nothing on a map without nodes', () => {
    for (const { button } of NODE_BAR_BUTTONS) expect(nodeBarCommand(button, null, null)).toBeNull();
  });

  it('shows four buttons with the mobile labels, the delete button last', () => {
    expect(NODE_BAR_BUTTONS.map(({ button, label }) => [button, defaultMindLabels[label]])).toEqual([
      ['addChild', 'Add child'],
      ['addSibling', 'Add sibling'],
      ['edit', 'Edit node'],
      ['delete', 'Delete node'],
    ]);
  });
});
