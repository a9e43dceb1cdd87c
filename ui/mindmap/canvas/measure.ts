// Node sizes measured ahead of drawing: every node not yet measured is put
// into a hidden layer at once and read back at once (all writes before all
// reads, so the page lays out one time), and sizes are cached by HTML and
// classes, so a node that only changed its id or place costs nothing.
import type { NodeSize } from '../layout';

/** A node to measure: its classes, its body HTML and its number badge. */
export interface MeasureItem {
  className: string;
  html: string;
  number: string;
}

/** The cache key of an item: the same key always measures the same. */
export function measureKey(item: MeasureItem): string {
  return `${item.className}\u0000${item.number}\u0000${item.html}`;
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
    const doc = layer.ownerDocument;
    const elements: [string, HTMLElement][] = [];
    const batch = doc.createDocumentFragment();
    for (const [key, item] of pending) {
      const element = nodeElementFor(doc, item);
      elements.push([key, element]);
      batch.appendChild(element);
    }
    layer.appendChild(batch);
    for (const [key, element] of elements) this.sizes.set(key, { width: element.offsetWidth, height: element.offsetHeight });
    layer.replaceChildren();
  }
}
