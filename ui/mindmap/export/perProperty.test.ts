// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { copyingPropertyByProperty } from './perProperty';

const pageReader = window.getComputedStyle;

/** An engine that serialises computed styles, as WebKit does: the element's own style, text and all. */
function serialisingEngine(): typeof window.getComputedStyle {
  const reader = ((element: Element) => (element as HTMLElement).style) as typeof window.getComputedStyle;
  window.getComputedStyle = reader;
  return reader;
}

afterEach(() => {
  window.getComputedStyle = pageReader;
  document.documentElement.removeAttribute('style');
});

describe('copyingPropertyByProperty', () => {
  it('hides the computed text and keeps every property readable while the capture runs, then restores the reader', async () => {
    const reader = serialisingEngine();
    document.documentElement.style.color = 'red';
    const element = document.createElement('div');
    element.style.cssText = 'color: blue; font-weight: 700 !important';
    const seen = await copyingPropertyByProperty(async () => {
      const style = window.getComputedStyle(element);
      return [style.cssText, style.getPropertyValue('color'), style.getPropertyPriority('font-weight'), style.fontWeight, style.length];
    });
    expect(seen).toEqual(['', 'blue', 'important', '700', 2]);
    expect(window.getComputedStyle).toBe(reader);
    expect(window.getComputedStyle(element).cssText).toContain('color: blue');
  });

  it.each([
    ['an engine that serialises computed styles', true],
    ['an engine that does not', false],
  ])('restores the reader after a failed capture in %s', async (_name, serialising) => {
    const reader = serialising ? serialisingEngine() : window.getComputedStyle;
    if (serialising) document.documentElement.style.color = 'red';
    await expect(copyingPropertyByProperty(() => Promise.reject(new Error('capture failed')))).rejects.toThrow('capture failed');
    expect(window.getComputedStyle).toBe(reader);
  });

  it('leaves an engine without computed text alone', async () => {
    const reader = window.getComputedStyle;
    expect(reader(document.documentElement).cssText).toBe('');
    const during = await copyingPropertyByProperty(async () => window.getComputedStyle);
    expect(during).toBe(reader);
  });
});
