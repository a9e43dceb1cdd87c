// @vitest-environment jsdom
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MindLayout } from '../layout';
import type { MindNodeRecord } from './records';
import { RELAYOUT_DELAY_MS, useRelayout, withSize, type RelayoutHost } from './useRelayout';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const record = (id: string, measured?: { width: number; height: number }) =>
  ({ id, position: { x: 0, y: 0 }, measured, data: {} }) as unknown as MindNodeRecord;

describe('withSize', () => {
  const sizes = new Map([['a', { width: 80, height: 20 }]]);
  it.each<[string, MindNodeRecord, boolean]>([
    ['a record without a measured size takes it', record('a'), false],
    ['a record measured otherwise takes the new size', record('a', { width: 10, height: 20 }), false],
    ['a record already at its size stays the same object', record('a', { width: 80, height: 20 }), true],
    ['a record never measured stays the same object', record('b'), true],
  ])('%s', (_name, given, same) => {
    const out = withSize(given, sizes);
    expect(out === given).toBe(same);
    if (given.id === 'a') expect(out.measured).toEqual({ width: 80, height: 20 });
  });
});

describe('relayouts after size reports', () => {
  let root: Root;
  let relayoutSoon: () => void = () => {};
  const layouts = vi.fn(() => ({ nodes: [], edges: [] }) as unknown as MindLayout);
  const fits = vi.fn();
  const host: RelayoutHost = {
    sizes: new Map(),
    records: { current: [] },
    setNodes: () => {},
    setEdges: () => {},
    layoutNow: layouts,
    edgesOf: () => [],
    fitAfterRelayout: fits,
  };
  function Canvas() {
    relayoutSoon = useRelayout(host);
    return null;
  }
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    layouts.mockClear();
    fits.mockClear();
    root = createRoot(document.createElement('div'));
    act(() => root.render(createElement(Canvas)));
  });
  afterEach(() => {
    act(() => root.unmount());
    vi.useRealTimers();
  });

  it('lays the map out once, a quiet spell after the last of several reports', () => {
    relayoutSoon();
    vi.advanceTimersByTime(RELAYOUT_DELAY_MS - 1);
    relayoutSoon();
    vi.advanceTimersByTime(RELAYOUT_DELAY_MS - 1);
    expect(layouts).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(layouts).toHaveBeenCalledTimes(1);
    expect(fits).toHaveBeenCalledTimes(1);
  });

  it('drops a waiting relayout when the map goes', () => {
    relayoutSoon();
    act(() => root.unmount());
    vi.advanceTimersByTime(RELAYOUT_DELAY_MS * 2);
    expect(layouts).not.toHaveBeenCalled();
    root = createRoot(document.createElement('div'));
  });
});
