// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CIRCLES_LAYER, closesItself, nodeElementFor, nodeMarkupFor, SizeCache, spacesCollapseAlike, type MeasureItem } from './measure';

/** The body of a node in the layer: the node itself where it is both. */
const bodyOf = (node: Element): Element => (node.matches('.rf-mind-body') ? node : node.querySelector('.rf-mind-body')!);

/** jsdom lays nothing out: a node's size here is its HTML length, and every read notes how many nodes the layer held. */
function fakeLayout(layer: HTMLElement, reads: number[]) {
  const width = vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockImplementation(function (this: HTMLElement) {
    reads.push(layer.childElementCount);
    return bodyOf(this).innerHTML.length;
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

  it('measures a collapsed body again with its white space kept once it reaches the widest its box may be', () => {
    const layer = document.createElement('div');
    document.body.appendChild(layer);
    const style = document.createElement('style');
    style.textContent = '.rf-mind-node { max-width: 5px; }';
    document.head.appendChild(style);
    const seen: string[] = [];
    const width = vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockImplementation(function (this: HTMLElement) {
      const body = bodyOf(this);
      seen.push(`${body.textContent}:${body.classList.contains('rf-spaces-collapse') ? 'collapsed' : 'kept'}`);
      return Math.min(5, body.textContent!.length);
    });
    restore = () => {
      width.mockRestore();
      style.remove();
    };
    const cache = new SizeCache();
    cache.measure(layer, [item('ab'), item('a long one'), item('two  kept')]);
    expect(seen).toEqual(['ab:collapsed', 'a long one:collapsed', 'two  kept:kept', 'a long one:kept']);
    expect(layer.childElementCount).toBe(0);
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

  it('sizes radial circles around their text before reading them, and keeps a circle apart from the same node in another direction', () => {
    const layer = document.createElement('div');
    document.body.appendChild(layer);
    const style = document.createElement('style');
    style.textContent = '.rf-mind-node { min-width: 50px; }';
    document.head.appendChild(style);
    // A node's size is its circle where one is set, else its text's length.
    const size = (node: HTMLElement, side: string) => parseFloat(side) || bodyOf(node).innerHTML.length;
    const width = vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockImplementation(function (this: HTMLElement) {
      return size(this, this.style.width);
    });
    const height = vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
      return size(this, this.style.height);
    });
    restore = () => {
      width.mockRestore();
      height.mockRestore();
      style.remove();
    };
    const cache = new SizeCache();
    const circle = (html: string): MeasureItem => ({ ...item(html), radial: true });
    cache.measure(layer, [circle('ab'), circle('<strong>x</strong>'), circle('<table><tr><td>c</td></tr></table>')]);
    expect(layer.classList.contains(CIRCLES_LAYER)).toBe(true);
    expect(cache.get(circle('ab'))).toEqual({ width: 50, height: 50 });
    expect(cache.get(circle('<strong>x</strong>'))).toEqual({ width: 50, height: 50 });
    expect(cache.get(circle('<table><tr><td>c</td></tr></table>'))).toEqual({ width: 50, height: 50 });
    expect(cache.get(item('ab'))).toBeUndefined();
    cache.measure(layer, [item('ab')]);
    expect(layer.classList.contains(CIRCLES_LAYER)).toBe(false);
    expect(cache.get(item('ab'))).toEqual({ width: 2, height: 2 });
    expect(cache.get(circle('ab'))).toEqual({ width: 50, height: 50 });
  });

  it('measures nodes built from one HTML string and nodes built alone, each under its own key', () => {
    const layer = document.createElement('div');
    document.body.appendChild(layer);
    const reads: number[] = [];
    restore = fakeLayout(layer, reads);
    const table = '<table><tr><td>cell</td></tr></table>';
    const items = [item('plain'), item(table), item('<strong>bold</strong> text'), item('<em>open', undefined, '2.1')];
    const cache = new SizeCache();
    cache.measure(layer, items);
    expect(reads).toEqual([4, 4, 4, 4]);
    expect(layer.childElementCount).toBe(0);
    for (const entry of items) {
      const body = nodeElementFor(document, entry).querySelector('.rf-mind-body')!;
      expect(cache.get(entry)).toEqual({ width: body.innerHTML.length, height: 20 });
    }
  });
});

describe('one HTML string for many nodes', () => {
  it.each([
    ['plain text', 'two words', true],
    ['a character reference', 'a &amp; b', true],
    ['inline markup', '<span class="md-check md-check--todo" role="checkbox" aria-checked="false" title="Toggle"></span> a <strong>b</strong> <code>c</code>', true],
    ['nested inline markup', '<em>a <strong>b</strong></em><br><img src="x.png" alt="x">', true],
    ['a formatting tag left open', '<strong>a', false],
    ['tags closed out of turn', '<em><strong>a</em></strong>', false],
    ['a stray closing tag', 'a</span>', false],
    ['a block', '<div>a</div>', false],
    ['a table', '<table><tr><td>a</td></tr></table>', false],
    ['a drawing', '<svg viewBox="0 0 1 1"></svg>', false],
  ])('%s: %s', (_name, html, shared) => {
    expect(closesItself(html)).toBe(shared);
  });

  const CHECK = '<span class="md-check md-check--todo" role="checkbox" aria-checked="false" title="Toggle"></span>';
  it.each([
    ['single spaces between words', 'two words here', true],
    ['inline markup with single spaces', '<strong>a</strong> b <code>c d</code>', true],
    ['a space after a task box', `${CHECK} a task`, true],
    ['a space after an image', '<img src="x.png" alt="x"> caption', true],
    ['a run of spaces', 'two  words', false],
    ['a run of spaces across a tag', 'a <strong> b</strong>', false],
    ['a leading space', ' words', false],
    ['a leading space inside a tag', '<em> words</em>', false],
    ['a trailing space', 'words ', false],
    ['a line break character', 'two\nlines', false],
    ['a tab', 'a\tb', false],
    ['a forced line break', 'a<br>b', false],
    ['a numeric character reference', 'a&#10;b', false],
  ])('white space collapses alike: %s', (_name, html, alike) => {
    expect(spacesCollapseAlike(html)).toBe(alike);
  });

  it.each([
    ['a node without a badge', '', 'rf-dir-down', ['rf-mind-node rf-depth-1 rf-mind-body rf-spaces-collapse']],
    ['a numbered node', '1.2', 'rf-dir-down', ['rf-mind-node rf-depth-1', 'rf-mind-body rf-spaces-collapse', 'rf-mind-num']],
    ['a node of a radial map', '', 'rf-dir-radial', ['rf-mind-node rf-depth-1', 'rf-mind-body rf-spaces-collapse']],
  ])('the layer holds %s as node and body in one only where it lays out alike', (_name, number, host, classes) => {
    const holder = document.createElement('div');
    holder.className = `rf-host ${host}`;
    const layer = holder.appendChild(document.createElement('div'));
    document.body.appendChild(holder);
    const seen: string[][] = [];
    const width = vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockImplementation(function (this: HTMLElement) {
      seen.push([this, ...this.querySelectorAll('*')].map((element) => element.className));
      return bodyOf(this).textContent!.length;
    });
    try {
      const cache = new SizeCache();
      const entry = item('two words', 'rf-mind-node rf-depth-1', number);
      cache.measure(layer, [entry]);
      expect(seen).toEqual([classes]);
      expect(cache.get(entry)?.width).toBe(9);
    } finally {
      width.mockRestore();
      holder.remove();
    }
  });

  it.each([
    ['plain text', item('two words')],
    ['markup and a reference', item('<strong>x</strong> &amp; y', 'rf-mind-node root rf-depth-0')],
    ['a number badge', item('<em>x</em>', 'rf-mind-node numbered rf-depth-2', '1.2')],
  ])('the markup of %s builds the node nodeElementFor builds', (_name, entry) => {
    const holder = document.createElement('div');
    holder.innerHTML = nodeMarkupFor(entry);
    expect(holder.childElementCount).toBe(1);
    expect(holder.firstElementChild!.outerHTML).toBe(nodeElementFor(document, entry).outerHTML);
  });
});
