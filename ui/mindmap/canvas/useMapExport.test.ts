// @vitest-environment jsdom
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MindNodeRecord } from './records';
import { useMapExport } from './useMapExport';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// The capture draws the whole map, notes what it was handed, and goes back to drawing what is in view.
const events: string[] = [];
vi.mock('../export', () => ({
  async exportMapImage(
    _format: string,
    _viewport: HTMLElement,
    drawn: () => { records: MindNodeRecord[] },
    showAll: (on: boolean) => Promise<void>,
    options: { backgroundColor?: string },
  ) {
    await showAll(true);
    events.push(`captured ${drawn().records.length} over ${options.backgroundColor}`);
    await showAll(false);
    events.push('in view again');
    return new Blob(['image']);
  },
}));

const state = { wholeMap: false, exportImage: (() => Promise.resolve(null)) as ReturnType<typeof useMapExport>['exportImage'] };
const records = { current: [{ id: 'a' }, { id: 'b' }] as MindNodeRecord[] };
const pane = { current: null as HTMLDivElement | null };

function Canvas() {
  const made = useMapExport({ pane, records, sizes: new Map(), edges: [] });
  state.wholeMap = made.wholeMap;
  state.exportImage = made.exportImage;
  return null;
}

let root: Root;
let host: HTMLElement;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame'] });
  events.length = 0;
  host = document.createElement('div');
  host.className = 'rf-host';
  host.style.backgroundColor = 'rgb(1, 2, 3)';
  pane.current = document.createElement('div');
  pane.current.append(Object.assign(document.createElement('div'), { className: 'react-flow__viewport' }));
  host.append(pane.current);
  document.body.append(host);
  root = createRoot(document.createElement('div'));
  act(() => root.render(createElement(Canvas)));
});
afterEach(() => {
  act(() => root.unmount());
  host.remove();
  vi.useRealTimers();
});

/** Lets the page draw one frame, and the promises waiting on it go on. */
const frame = () => act(async () => void vi.advanceTimersToNextFrame());

describe('a map image', () => {
  it('is captured two frames after the whole map is drawn, over the canvas colour, then the view draws what is in it again', async () => {
    let blob: Blob | null = null;
    await act(async () => void state.exportImage('png').then((b) => (blob = b)));
    expect(state.wholeMap).toBe(true);
    await frame();
    expect(events).toEqual([]);
    await frame();
    expect(events).toEqual(['captured 2 over rgb(1, 2, 3)']);
    expect(state.wholeMap).toBe(false);
    await frame();
    await frame();
    expect(events).toEqual(['captured 2 over rgb(1, 2, 3)', 'in view again']);
    expect(blob).not.toBeNull();
  });

  it.each<[string, () => void]>([
    ['a map without nodes', () => (records.current = [])],
    ['a view outside the map\'s host', () => document.body.append(pane.current!)],
  ])('of %s is none', async (_name, take) => {
    const kept = records.current;
    take();
    await expect(state.exportImage('png')).resolves.toBeNull();
    expect(state.wholeMap).toBe(false);
    records.current = kept;
  });

  it('waiting for the whole map is let go when the map goes before drawing it', async () => {
    await act(async () => {
      void state.exportImage('png');
      root.unmount();
    });
    expect(events).toEqual(['captured 2 over rgb(1, 2, 3)']);
    root = createRoot(document.createElement('div'));
  });
});
