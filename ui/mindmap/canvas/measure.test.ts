// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { nodeElementFor, SizeCache, type MeasureItem } from './measure';

/** jsdom lays nothing out: a node's size here is its HTML length, and every read notes how many nodes the layer held. */
function fakeLayout(layer: HTMLElement, reads: number[]) {
  const width = vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockImplementation(function (this: HTMLElement) {
    reads.push(layer.childElementCount);
    return this.querySelector('.rf-mind-body')!.innerHTML.length;
  });
  const height = vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return this.classList.contains('root') ? 40 : 20;
  });
  return () => {
    width.mockRestore();
    height.mockRestore();
  };
}

const item = (html: string, className = 'rf-mind-node rf-depth-1', number = ''): MeasureItem => ({ className, html, number });

describe('SizeCache', () => {
  let restore = (): void => {};
  afterEach(() => restore());

  it('measures all new nodes in one pass and leaves the layer empty', () => {
    const layer = document.createElement('div');
    document.body.appendChild(layer);
    const reads: number[] = [];
    restore = fakeLayout(layer, reads);
    const cache = new SizeCache();
    cache.measure(layer, [item('ab'), item('abcd', 'rf-mind-node root rf-depth-0'), item('ab')]);
    expect(reads).toEqual([2, 2]);
    expect(layer.childElementCount).toBe(0);
    expect(cache.get(item('ab'))).toEqual({ width: 2, height: 20 });
    expect(cache.get(item('abcd', 'rf-mind-node root rf-depth-0'))).toEqual({ width: 4, height: 40 });
  });

  it('measures a known HTML and class list only once, and tells other classes or numbers apart', () => {
    const layer = document.createElement('div');
    const reads: number[] = [];
    restore = fakeLayout(layer, reads);
    const cache = new SizeCache();
    cache.measure(layer, [item('ab')]);
    cache.measure(layer, [item('ab')]);
    expect(reads).toHaveLength(1);
    expect(cache.get(item('ab', 'rf-mind-node rf-depth-2'))).toBeUndefined();
    expect(cache.get(item('ab', undefined, '1'))).toBeUndefined();
    cache.set(item('ab'), { width: 9, height: 9 });
    expect(cache.get(item('ab'))).toEqual({ width: 9, height: 9 });
  });

  it.each([
    ['plain text', 'two words', 'two words', 0],
    ['a character reference', 'a &amp; b', 'a & b', 0],
    ['markup', '<strong>x</strong> y', 'x y', 1],
  ])('builds the node of %s as the HTML says', (_name, html, text, elements) => {
    const body = nodeElementFor(document, item(html)).querySelector('.rf-mind-body')!;
    expect(body.textContent).toBe(text);
    expect(body.childElementCount).toBe(elements);
  });
});
