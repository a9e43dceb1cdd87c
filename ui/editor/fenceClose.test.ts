import { describe, expect, it } from 'vitest';
import { closingFenceIndent } from './fenceClose';
import { markedState, markedText } from './testState';

/** The text after typing `ch` at the cursor "|" of `text`, cursor marked. */
function typed(text: string, ch: string, userEvent = 'input.type'): string {
  const state = markedState(text, [closingFenceIndent]);
  const at = state.selection.main.head;
  return markedText(state.update({ changes: { from: at, insert: ch }, selection: { anchor: at + ch.length }, userEvent }).state);
}

describe('a fence typed inside a fenced code block', () => {
  it.each([
    ['after an indented line of an open block', '```js\n    code\n    ``|\n\nafter', '`', '```js\n    code\n```|\n\nafter'],
    ['with its first character', '```\n    x\n    |``', '`', '```\n    x\n`|``'],
    ['of tildes', '~~~\n    x\n    ~~|', '~', '~~~\n    x\n~~~|'],
    ['in a list item', '- item\n  ```\n  code\n      ``|', '`', '- item\n  ```\n  code\n  ```|'],
    ['after a list marker', '- ```\n    code\n    ``|', '`', '- ```\n    code\n  ```|'],
    ['in a quote', '> ```\n>     code\n>     ``|', '`', '> ```\n>     code\n> ```|'],
    ['indented by a tab', '```\n\tx\n\t``|', '`', '```\n\tx\n```|'],
    ['of four backticks', '````\n    x\n    ```|', '`', '````\n    x\n````|'],
    [
      "whose block took the next block's opening fence for its close",
      '```\n    code\n    ``|\ntext\n```\nlater\n```\nend',
      '`',
      '```\n    code\n```|\ntext\n```\nlater\n```\nend',
    ],
    [
      'whose block swallowed the opening fence of the next one',
      '```\n    code\n    ``|\ntext\n```python\nx\n```\nend',
      '`',
      '```\n    code\n```|\ntext\n```python\nx\n```\nend',
    ],
  ])('is dedented to the opening fence: %s', (_name, text, ch, expected) => {
    expect(typed(text, ch)).toBe(expected);
  });

  it.each([
    ['an opening fence', '    ``|', '`'],
    ['the opening fence line of a block', '```|', '`'],
    ['a line already at the fence', '```\n  x\n``|', '`'],
    ['backticks in a tilde block', '~~~\n    x\n    ``|', '`'],
    ['three backticks in a four-backtick block', '````\n    x\n    ``|', '`'],
    ['a fence with text after it', '```\n    ``| x', '`'],
    ['a character after a complete fence', '```\n    ```|', ' '],
    ['a fence nested in a closed block (Markdown shown as code)', '```\n- a\n    ``|\n    b\n    ```\n```\nend', '`'],
    ['a line that leaves its list item', '- a\n  ```\n  x\n``|', '`'],
  ])('stays as typed: %s', (_name, text, ch) => {
    expect(typed(text, ch)).toBe(text.replace('|', `${ch}|`));
  });

  it('leaves a paste alone', () => {
    expect(typed('```\n    x\n    ``|', '`', 'input.paste')).toBe('```\n    x\n    ```|');
  });
});
