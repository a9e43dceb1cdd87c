import { describe, expect, it } from 'vitest';
import { isCursorInCode } from './cursorInCode';
import { stateWith } from './testState';

describe('cursor in code', () => {
  const fence = '```js\nlet a;\n```\n\ntext';
  it.each([
    ['inside a fenced block', fence, 8, true],
    ['on the fence line', fence, 3, true],
    ['right after the fence’s info', fence, 5, true],
    ['in plain text after the block', fence, fence.length, false],
    ['inside inline code', 'a `code` b', 5, true],
    ['right after inline code', 'a `code` b', 8, true],
    ['one space after inline code', 'a `code` b', 9, false],
    ['before inline code', 'a `code` b', 1, false],
    ['in an indented block', 'para\n\n    code here\n', 12, true],
    ['in a heading', '# Title', 4, false],
    ['at the start of an empty document', '', 0, false],
  ])('%s', (_, doc, pos, inCode) => {
    expect(isCursorInCode({ state: stateWith(doc, [pos]) })).toBe(inCode);
  });
});
