import { indentUnit } from '@codemirror/language';
import { describe, expect, it } from 'vitest';
import { indentAtCursorsSpec } from './tabIndent';
import { markedState, markedText } from './testState';

describe('Tab where no list rule applies', () => {
  it.each([
    ['a cursor inside a paragraph', 'Some |words here', 'Some   |words here'],
    ['a cursor at the start of a line', '|text', '  |text'],
    ['two cursors', 'a| b|', 'a  | b  |'],
  ])('%s takes the indent unit', (_name, before, after) => {
    const state = markedState(before);
    expect(markedText(state.update(indentAtCursorsSpec(state)!).state)).toBe(after);
  });

  it('takes the unit the editor is given', () => {
    const state = markedState('x|', [indentUnit.of('\t')]);
    expect(markedText(state.update(indentAtCursorsSpec(state)!).state)).toBe('x\t|');
  });

  it('leaves a selection to the line indent', () => {
    expect(indentAtCursorsSpec(markedState('«some» text'))).toBeNull();
  });
});
