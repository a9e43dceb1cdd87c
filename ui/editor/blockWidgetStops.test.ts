import { describe, expect, it } from 'vitest';
import { codeBlockWidgetField, tableWidgetField } from './blockWidgets';
import { stopAtBlocks } from './blockWidgetStops';
import { stateWith } from './testState';

// Lines: "above" 0-5, "" 6, the block 7-33 (marker and fences included), "" 34, "below" 35-40.
const doc = 'above\n\n- ```csv\n  a,b\n  1,2\n  ```\n\nbelow';
const tableDoc = 'above\n\n> | a |\n> |---|\n\nbelow';

describe('arrow keys and rendered blocks', () => {
  it.each([
    ['down from the line above stops at the block start', doc, 6, 34, 'select', 7],
    ['up from the line below stops at the block end', doc, 34, 6, 'select', 33],
    ['down over a table in a quote', tableDoc, 6, 23, 'select', 7],
    ['a click beyond the block is left alone', doc, 6, 34, 'select.pointer', null],
    ['a move that starts two lines above is left alone', doc, 0, 34, 'select', null],
    ['a move that ends two lines below is left alone', doc, 6, 35, 'select', null],
  ])('%s', (_, text, from, to, userEvent, stop) => {
    const state = stateWith(text, [from], [tableWidgetField, codeBlockWidgetField]);
    const stopped = stopAtBlocks(state.update({ selection: { anchor: to }, userEvent }));
    expect(stopped?.main.head ?? null).toBe(stop);
  });

  it('stops the head of an extended selection and keeps its anchor', () => {
    const state = stateWith(doc, [[0, 6]], [tableWidgetField, codeBlockWidgetField]);
    const stopped = stopAtBlocks(state.update({ selection: { anchor: 0, head: 34 }, userEvent: 'select' }));
    expect([stopped?.main.anchor, stopped?.main.head]).toEqual([0, 7]);
  });

  it('lets the cursor leave an open block as usual', () => {
    const state = stateWith(doc, [33], [tableWidgetField, codeBlockWidgetField]);
    expect(stopAtBlocks(state.update({ selection: { anchor: 34 }, userEvent: 'select' }))).toBeNull();
  });
});
