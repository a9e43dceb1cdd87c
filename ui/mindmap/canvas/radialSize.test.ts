// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { sizeRadialNodeSoon, sizeRadialNodes, type RadialSizing } from './radialSize';

/** A page that counts its layouts: a size read after a style write lays it out. */
function countingPage() {
  const page = { layouts: 0, dirty: true };
  const read = <T,>(value: T): T => {
    if (page.dirty) page.layouts++;
    page.dirty = false;
    return value;
  };
  const styled = (element: HTMLElement) => {
    const style = element.style;
    Object.defineProperty(element, 'style', {
      value: new Proxy(style, {
        set(target, key, value) {
          page.dirty = true;
          return Reflect.set(target, key, value);
        },
      }),
    });
    return element;
  };
  /** A radial node whose body is `natural` px wide on one line of 21 px. */
  const item = (natural: number, sized: RadialSizing['sized'] = () => {}): RadialSizing => {
    const node = styled(document.createElement('div'));
    const body = styled(document.createElement('div'));
    node.append(body);
    document.body.append(node);
    body.getBoundingClientRect = () => read({ width: natural, height: 21 } as DOMRect);
    Object.defineProperty(body, 'offsetWidth', { get: () => read(natural) });
    Object.defineProperty(body, 'offsetHeight', { get: () => read(21) });
    return { node, body, sized };
  };
  vi.spyOn(window, 'getComputedStyle').mockImplementation(
    () => read({ fontSize: '14px', lineHeight: '21px', paddingLeft: '15px', borderLeftWidth: '2px', minWidth: '0px', rowGap: '0px' }) as CSSStyleDeclaration,
  );
  return { page, item };
}

afterEach(() => {
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

describe('sizeRadialNodes', () => {
  it('lays the page out a few times for a thousand circles, not a few times each, and sizes each around its body', () => {
    const { page, item } = countingPage();
    const seen: Array<{ width: number; height: number }> = [];
    const items = Array.from({ length: 1000 }, () => item(100, (size) => seen.push(size)));
    sizeRadialNodes(items);
    expect(page.layouts).toBeLessThanOrEqual(5);
    // One line of 100 × 21 in a circle: its diagonal plus the padding and border on both sides.
    expect(new Set(items.map(({ node }) => node.style.width))).toEqual(new Set([`${Math.ceil(Math.hypot(100, 21) + 34)}px`]));
    expect(seen).toHaveLength(1000);
  });

  it('sizes the nodes asked for in one task together, before the task after it', async () => {
    const { page, item } = countingPage();
    const items = Array.from({ length: 200 }, () => item(80));
    for (const one of items) sizeRadialNodeSoon(one);
    expect(items[0]!.node.style.width).toBe('');
    await Promise.resolve();
    expect(items.every(({ node }) => node.style.width !== '')).toBe(true);
    expect(page.layouts).toBeLessThanOrEqual(5);
  });
});
