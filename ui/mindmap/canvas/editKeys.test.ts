import { describe, expect, it } from 'vitest';
import { editKeyAction, type EditKey } from './editKeys';

const key = (over: Partial<EditKey>): EditKey => ({ key: 'Enter', shiftKey: false, isComposing: false, keyCode: 13, ...over });

describe('editKeyAction', () => {
  it.each<[string, Partial<EditKey>, ReturnType<typeof editKeyAction>]>([
    ['Enter commits', {}, 'commit'],
    ['Shift+Enter breaks the line', { shiftKey: true }, null],
    ['Escape cancels', { key: 'Escape', keyCode: 27 }, 'cancel'],
    ['Enter while an input method composes picks its candidate', { isComposing: true }, null],
    ['the Enter that ends a composition in WebKit (key code 229)', { keyCode: 229 }, null],
    ['Escape while composing ends the composition only', { key: 'Escape', isComposing: true }, null],
    ['other keys type', { key: 'a', keyCode: 65 }, null],
  ])('%s', (_name, over, action) => {
    expect(editKeyAction(key(over))).toBe(action);
  });
});
