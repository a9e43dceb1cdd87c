// Node sizes measured ahead of drawing: every node not yet measured is put
// into a hidden layer at once and read back at once (all writes before all
// reads, so the page lays out one time), and sizes are cached by HTML and
// classes, so a node that only changed its id or place costs nothing.
import { escapeHtml } from '../../document';
import type { NodeSize } from '../layout';
import { sizeRadialNodes } from './radialSize';

/** A node to measure: its classes, its body HTML and its number badge, and whether it is a radial map's circle sized around its text. */
export interface MeasureItem {
  className: string;
  html: string;
  number: string;
  radial?: boolean;
}

/** The cache key of an item: the same key always measures the same. A circle's size is never another direction's. */
export function measureKey(item: MeasureItem): string {
  return `${item.radial ? 'o' : ''}\u0000${item.className}\u0000${item.number}\u0000${item.html}`;
}

/** Where the measuring layer lays out circles: their bodies break lines as on the canvas, whose narrowest width the circle sizing reads. */
export const CIRCLES_LAYER = 'rf-measure-circles';

/** Sizes the circles of the layer's nodes at `indexes` around their bodies, as the canvas sizes them. */
export function sizeCirclesIn(layer: HTMLElement, indexes: readonly number[]): void {
  const elements = layer.children;
  sizeRadialNodes(
    indexes.flatMap((i) => {
      const node = elements[i] as HTMLElement | undefined;
      const body = node?.querySelector<HTMLElement>(':scope > .rf-mind-body');
      return node && body ? [{ node, body, sized: () => undefined }] : [];
    }),
  );
}

/** HTML without tags or character references reads as the same text. */
const PLAIN = /^[^<&]*$/;

/** Builds in `doc` the element a node shows while not being edited. */
export function nodeElementFor(doc: Document, item: MeasureItem): HTMLElement {
  const node = doc.createElement('div');
  node.className = item.className;
  const body = doc.createElement('div');
  body.className = 'rf-mind-body';
  // Most topics are plain text: set as text, they skip the HTML parser (the same nodes, built faster).
  if (PLAIN.test(item.html)) body.textContent = item.html;
  else body.innerHTML = item.html;
  node.appendChild(body);
  if (item.number !== '') {
    const badge = doc.createElement('span');
    badge.className = 'rf-mind-num';
    badge.textContent = item.number;
    node.appendChild(badge);
  }
  return node;
}

/** The inline tags of topic HTML; only HTML made of these, each opened and closed in turn, shares the layer's one HTML string. */
const INLINE_TAGS = new Set(['span', 'strong', 'em', 'code', 'del', 'mark']);
const EMPTY_TAGS = new Set(['br', 'img']);
const TAG = /<(\/?)([A-Za-z][A-Za-z0-9]*)/g;

/**
 * True when `html` can be put into one HTML string with other nodes without
 * reaching into them: only inline tags, every one closed where it should be
 * (an open formatting tag would be reopened by the parser in every node after it).
 */
export function closesItself(html: string): boolean {
  if (!html.includes('<')) return true;
  const open: string[] = [];
  for (const [, closing, name] of html.matchAll(TAG)) {
    const tag = name!.toLowerCase();
    if (EMPTY_TAGS.has(tag) && !closing) continue;
    if (!INLINE_TAGS.has(tag)) return false;
    if (!closing) open.push(tag);
    else if (open.pop() !== tag) return false;
  }
  return open.length === 0;
}

/** Boxes laid inline as one piece (task boxes, images): the white space beside them is not at a line's edge. */
const INLINE_BOX = /<span class="md-check[^"]*"[^>]*><\/span>|<img\b[^>]*>/g;

/**
 * True when topic HTML (one that closes itself) lays out the same with its
 * white space collapsed as with it kept: no line breaks, tabs, runs of spaces
 * or spaces at either end of its text, and no forced line break. Bodies keep
 * their white space; the measuring layer lets such bodies collapse it, which
 * the browser lays out several times faster.
 */
export function spacesCollapseAlike(html: string): boolean {
  if (/<br\b|&#/i.test(html)) return false;
  const text = html.replace(INLINE_BOX, 'x').replace(/<[^>]*>/g, '');
  return !/[\t\n\r\f]| {2}|^ | $/.test(text);
}

/**
 * The markup of the element `nodeElementFor` builds, for an item whose HTML
 * closes itself; `collapsed` marks a body whose white space may collapse.
 * With `flat`, a node without a number badge is one element that is node and
 * body at once: it takes the same size where a node lays its body out as a
 * plain block (everywhere but radial maps, whose nodes are flex columns), and
 * thousands of nodes style and lay out a fifth faster with an element fewer.
 */
export function nodeMarkupFor(item: MeasureItem, collapsed = false, flat = false): string {
  const body = collapsed ? 'rf-mind-body rf-spaces-collapse' : 'rf-mind-body';
  if (flat && item.number === '') return `<div class="${escapeHtml(item.className)} ${body}">${item.html}</div>`;
  const badge = item.number === '' ? '' : `<span class="rf-mind-num">${escapeHtml(item.number)}</span>`;
  return `<div class="${escapeHtml(item.className)}"><div class="${body}">${item.html}</div>${badge}</div>`;
}

/** Measured sizes by cache key, for one mounted map. */
export class SizeCache {
  private readonly sizes = new Map<string, NodeSize>();
  // Items are not changed once made: the key of one is made once.
  private readonly keys = new WeakMap<MeasureItem, string>();

  private keyOf(item: MeasureItem): string {
    let key = this.keys.get(item);
    if (key === undefined) {
      key = measureKey(item);
      this.keys.set(item, key);
    }
    return key;
  }

  get(item: MeasureItem): NodeSize | undefined {
    return this.sizes.get(this.keyOf(item));
  }

  /** Keeps a size a drawn node reported for its item. */
  set(item: MeasureItem, size: NodeSize): void {
    this.sizes.set(this.keyOf(item), size);
  }

  /** Measures in `layer` every item not in the cache yet; the layer is left empty. */
  measure(layer: HTMLElement, items: readonly MeasureItem[]): void {
    const pending = new Map<string, MeasureItem>();
    for (const item of items) {
      const key = this.keyOf(item);
      if (!this.sizes.has(key)) pending.set(key, item);
    }
    if (pending.size === 0) return;
    // Nodes whose HTML closes itself go into the layer as one HTML string, parsed once: far faster than
    // building thousands of elements (and parsing thousands of fragments) one by one. The rest are built alone.
    const flat = layer.closest('.rf-dir-radial') === null;
    const markup: string[] = [];
    const keys: string[] = [];
    const collapsed: MeasureItem[] = [];
    const alone: [string, MeasureItem][] = [];
    const circles: number[] = [];
    for (const [key, item] of pending) {
      if (!closesItself(item.html)) {
        alone.push([key, item]);
        continue;
      }
      // A circle reads its body's narrowest width, which collapsed white space can change.
      const collapse = !item.radial && spacesCollapseAlike(item.html);
      if (item.radial) circles.push(keys.length);
      markup.push(nodeMarkupFor(item, collapse, flat && !item.radial));
      keys.push(key);
      if (collapse) collapsed[keys.length - 1] = item;
    }
    layer.classList.toggle(CIRCLES_LAYER, circles.length > 0 || alone.some(([, item]) => item.radial));
    layer.innerHTML = markup.join('');
    if (alone.length > 0) {
      const doc = layer.ownerDocument;
      const batch = doc.createDocumentFragment();
      for (const [key, item] of alone) {
        if (item.radial) circles.push(keys.length);
        keys.push(key);
        batch.appendChild(nodeElementFor(doc, item));
      }
      layer.appendChild(batch);
    }
    // Circles are sized around their text before they are read, as the canvas sizes them once drawn.
    if (circles.length > 0) sizeCirclesIn(layer, circles);
    // A collapsed body that reached its box's widest wraps, and browsers need not break such lines where they
    // break them with the white space kept: those are measured again as drawn.
    const widest = new Map<string, number>();
    const again: [string, MeasureItem][] = [];
    this.read(layer, keys, (key, i, element, size) => {
      const item = collapsed[i];
      if (!item) return true;
      let max = widest.get(element.className);
      if (max === undefined) widest.set(element.className, (max = parseFloat(getComputedStyle(element).maxWidth) || Infinity));
      if (size.width < max) return true;
      again.push([key, item]);
      return false;
    });
    if (again.length > 0) {
      layer.innerHTML = again.map(([, item]) => nodeMarkupFor(item, false, flat)).join('');
      this.read(layer, again.map(([key]) => key));
    }
    layer.replaceChildren();
  }

  /** Keeps the size of each element in the layer under its key, where `keep` agrees. */
  private read(
    layer: HTMLElement,
    keys: readonly string[],
    keep: (key: string, index: number, element: HTMLElement, size: NodeSize) => boolean = () => true,
  ): void {
    const elements = layer.children;
    keys.forEach((key, i) => {
      const element = elements[i] as HTMLElement;
      const size = { width: element.offsetWidth, height: element.offsetHeight };
      if (keep(key, i, element, size)) this.sizes.set(key, size);
    });
  }
}
