// @vitest-environment jsdom
import { act, createElement, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MindNodeRecord } from './records';
import { laidOutWithSizes, useMapExport } from './useMapExport';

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
const sizes = new Map<string, { width: number; height: number }>();
/** Hands the canvas new records, as a relayout does: the next render draws them. */
let relaid: (next: MindNodeRecord[]) => void = () => {};

function Canvas() {
  const [nodes, setNodes] = useState(records.current);
  relaid = (next) => {
    records.current = next;
    setNodes(next);
  };
  const made = useMapExport({ pane, records, nodes, sizes, edges: [] });
  state.wholeMap = made.wholeMap;
  state.exportImage = made.exportImage;
  return null;
}

let root: Root;
let host: HTMLElement;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame'] });
  events.length = 0;
  records.current = [{ id: 'a' }, { id: 'b' }] as MindNodeRecord[];
  sizes.clear();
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

  it('waits, when drawing the whole map reported new sizes, until the map laid out with them is drawn', async () => {
    const circle = { width: 90, height: 90 };
    // Drawn whole, node b sized its circle: the records still hold the size it was placed with.
    act(() => relaid([{ id: 'a' }, { id: 'b', measured: { width: 160, height: 24 } }] as MindNodeRecord[]));
    await act(async () => void state.exportImage('png'));
    sizes.set('b', circle);
    await frame();
    await frame();
    expect(events).toEqual([]);
    await frame();
    await frame();
    expect(events).toEqual([]);
    // The relayout: records placed with the circle, not yet drawn.
    const moved = [{ id: 'a' }, { id: 'b', measured: circle }] as MindNodeRecord[];
    records.current = moved;
    await frame();
    await frame();
    expect(events).toEqual([]);
    await act(async () => relaid(moved));
    for (let i = 0; i < 4; i++) {
      expect(events).toEqual([]);
      await frame();
    }
    expect(events).toEqual(['captured 2 over rgb(1, 2, 3)']);
  });

  it.each<[string, Record<string, { width: number; height: number }>, { width: number; height: number } | undefined, boolean]>([
    ['no size known and none placed with', {}, undefined, true],
    ['placed with the size known', { b: { width: 90, height: 90 } }, { width: 90, height: 90 }, true],
    ['a size reported since', { b: { width: 90, height: 90 } }, { width: 160, height: 24 }, false],
    ['a first size reported since', { b: { width: 90, height: 90 } }, undefined, false],
    ['a height changed', { b: { width: 90, height: 96 } }, { width: 90, height: 90 }, false],
  ])('laid out with the sizes known: %s', (_name, known, measured, expected) => {
    const laid = [{ id: 'a' }, measured ? { id: 'b', measured } : { id: 'b' }] as MindNodeRecord[];
    expect(laidOutWithSizes(laid, new Map(Object.entries(known)))).toBe(expected);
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
