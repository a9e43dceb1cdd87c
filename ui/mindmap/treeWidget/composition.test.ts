// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { guardComposingEnter, isImeKeyPress } from './composition';

describe('guardComposingEnter', () => {
  it.each([
    ['Enter while composing', { key: 'Enter', isComposing: true }, false],
    ['Enter with key code 229 (WebKit)', { key: 'Enter', keyCode: 229 }, false],
    ['a plain Enter', { key: 'Enter', keyCode: 13 }, true],
    ['a letter with key code 229', { key: 'Process', keyCode: 229 }, false],
    ['Tab', { key: 'Tab', keyCode: 9 }, true],
  ])('%s reaches the editing box: %s', (_, init, reaches) => {
    const host = document.createElement('div');
    const box = document.createElement('div');
    host.appendChild(box);
    const heard = vi.fn();
    box.addEventListener('keydown', heard);
    const detach = guardComposingEnter(host);
    const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
    box.dispatchEvent(event);
    expect(heard).toHaveBeenCalledTimes(reaches ? 1 : 0);
    expect(isImeKeyPress(event)).toBe(!reaches);
    // The input method still gets the key.
    expect(event.defaultPrevented).toBe(false);
    detach();
    box.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, ...init }));
    expect(heard).toHaveBeenCalledTimes(reaches ? 2 : 1);
  });
});
