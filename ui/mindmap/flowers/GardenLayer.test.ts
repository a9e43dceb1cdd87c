// @vitest-environment jsdom
import { ReactFlowProvider, useStoreApi } from '@xyflow/react';
import { act, createElement, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { GardenForm, GardenPlan } from '../../flowers/gardenProtocol';
import type { GardenSourceNode } from './boxes';
import { GARDEN_DELAY_MS, GardenLayer } from './GardenLayer';
import type { MindGardenPlan } from './plan';
import { withVectorGarden } from './vectorGarden';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const node = (id: string, parentId: string | null, x: number, y: number, depth = parentId ? 1 : 0): GardenSourceNode => ({
  id,
  position: { x, y },
  measured: { width: 80, height: 30 },
  data: { parentId, depth, branchIndex: depth === 0 ? -1 : 0 },
});
const mapAt = (x: number) => [node('r', null, 0, 0), node('a', 'r', x, 0)];

/** A renderer whose answers the test gives, request by request. */
function fakeRenderer() {
  const requests: { plan: MindGardenPlan; form?: GardenForm; signal?: AbortSignal; answer: (url: string | null) => Promise<void> }[] = [];
  const render = vi.fn(
    (plan: GardenPlan, form?: GardenForm, signal?: AbortSignal) =>
      new Promise<string | null>((resolve) => {
        requests.push({ plan: plan as MindGardenPlan, form, signal, answer: (url) => act(async () => resolve(url)) });
      }),
  );
  return { render, requests };
}

/** Sets the map's zoom from inside the flow. */
let setZoom: (zoom: number) => void = () => {};
function ZoomHandle(): ReactNode {
  const flow = useStoreApi();
  setZoom = (zoom) => flow.setState({ transform: [0, 0, zoom] });
  return null;
}

let root: Root;
let host: HTMLElement;
const revoked: string[] = [];
beforeEach(() => {
  revoked.length = 0;
  URL.revokeObjectURL = (url: string) => void revoked.push(url);
  Object.defineProperty(window, 'devicePixelRatio', { value: 1, configurable: true });
  vi.useFakeTimers();
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
});
afterEach(() => {
  act(() => root.unmount());
  host.remove();
  vi.useRealTimers();
});

const show = (
  nodes: GardenSourceNode[],
  render: (plan: GardenPlan, form?: GardenForm) => Promise<string | null>,
  onTooLarge?: () => void,
  onDrawn?: (drawn: boolean) => void,
) =>
  act(() =>
    root.render(
      createElement(ReactFlowProvider, null, createElement(ZoomHandle), createElement(GardenLayer, { nodes, render, onTooLarge, onDrawn })),
    ),
  );
let fake = fakeRenderer();
const wait = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const image = () => host.querySelector<HTMLImageElement>('img.rf-garden');

describe('GardenLayer', () => {
  it('asks once, 180 ms after the last change, for the latest geometry', () => {
    const { render, requests } = fakeRenderer();
    show(mapAt(200), render);
    wait(100);
    show(mapAt(260), render);
    wait(GARDEN_DELAY_MS - 1);
    expect(render).not.toHaveBeenCalled();
    wait(1);
    expect(render).toHaveBeenCalledTimes(1);
    expect(requests[0]!.plan.blooms[1]!.at[0]).toBe(260 + 2 + 17 - requests[0]!.plan.origin[0]);
  });

  it('sends nothing again for a re-render with the same rounded boxes', () => {
    const { render } = fakeRenderer();
    show(mapAt(200), render);
    wait(GARDEN_DELAY_MS);
    show([node('r', null, 0.3, -0.2), node('a', 'r', 199.6, 0.4)], render);
    wait(1_000);
    expect(render).toHaveBeenCalledTimes(1);
  });

  it('sends nothing when flower mode goes off again within the delay', () => {
    const { render } = fakeRenderer();
    show(mapAt(200), render);
    wait(GARDEN_DELAY_MS - 20);
    act(() => root.render(null));
    wait(1_000);
    expect(render).not.toHaveBeenCalled();
  });

  it('shows the answer to the newest geometry and ignores an older answer arriving late', async () => {
    const { render, requests } = fakeRenderer();
    show(mapAt(200), render);
    wait(GARDEN_DELAY_MS);
    show(mapAt(300), render);
    wait(GARDEN_DELAY_MS);
    await requests[1]!.answer('data:image/svg+xml,new');
    await requests[0]!.answer('data:image/svg+xml,old');
    expect(image()?.getAttribute('src')).toBe('data:image/svg+xml,new');
  });

  it.each([
    ['the map changes', () => show(mapAt(300), fake.render)],
    ['flower mode goes off', () => act(() => root.render(null))],
  ])('calls off a garden still being drawn at once when %s', (_name, change) => {
    fake = fakeRenderer();
    show(mapAt(200), fake.render);
    wait(GARDEN_DELAY_MS);
    expect(fake.requests[0]!.signal?.aborted).toBe(false);
    change();
    expect(fake.requests[0]!.signal?.aborted).toBe(true);
  });

  it('places the image under the nodes at the plan\'s corner, in px', async () => {
    const { render, requests } = fakeRenderer();
    show(mapAt(200), render);
    wait(GARDEN_DELAY_MS);
    await requests[0]!.answer('data:image/svg+xml,g');
    const { origin, width, height } = requests[0]!.plan;
    const img = image()!;
    expect(img.style.transform).toBe(`translate(${origin[0]}px, ${origin[1]}px)`);
    expect([img.style.width, img.style.height, img.style.zIndex, img.style.position, img.style.pointerEvents]).toEqual([
      `${width}px`,
      `${height}px`,
      '-1',
      'absolute',
      'none',
    ]);
    expect([img.getAttribute('alt'), img.getAttribute('draggable')]).toEqual(['', 'false']);
  });

  it('keeps the image until a newer answer, and shows none when an answer brings no image', async () => {
    const { render, requests } = fakeRenderer();
    show(mapAt(200), render);
    wait(GARDEN_DELAY_MS);
    await requests[0]!.answer('data:image/svg+xml,a');
    show(mapAt(240), render);
    wait(GARDEN_DELAY_MS);
    expect(image()).not.toBeNull();
    await requests[1]!.answer(null);
    expect(image()).toBeNull();
  });

  it.each([
    ['more than 1,000 blooms', Array.from({ length: 1001 }, (_, i) => node(`n${i}`, i === 0 ? null : 'n0', (i % 2) * 200, (i >> 1) * 30))],
    ['a side longer than 20,000 px', [node('r', null, 0, 0), node('far', 'r', 20_000, 0)]],
  ])('asks for no garden with %s, reports it and shows none', async (_name, nodes) => {
    const { render, requests } = fakeRenderer();
    const tooLarge = vi.fn();
    show(mapAt(200), render, tooLarge);
    wait(GARDEN_DELAY_MS);
    await requests[0]!.answer('data:image/svg+xml,small');
    show(nodes, render, tooLarge);
    wait(GARDEN_DELAY_MS);
    expect(render).toHaveBeenCalledTimes(1);
    expect(tooLarge).toHaveBeenCalledTimes(1);
    expect(image()).toBeNull();
  });

  it.each([
    ['the renderer answers with no image', mapAt(240), null],
    ['the map grows beyond the limits', [node('r', null, 0, 0), node('far', 'r', 20_000, 0)], undefined],
  ])('tells the map that no garden is on show when %s', async (_name, nodes, answer) => {
    const { render, requests } = fakeRenderer();
    const drawn = vi.fn();
    show(mapAt(200), render, undefined, drawn);
    expect(drawn.mock.calls).toEqual([[false]]);
    wait(GARDEN_DELAY_MS);
    await requests[0]!.answer('data:image/svg+xml,a');
    expect(drawn.mock.calls).toEqual([[false], [true]]);
    show(nodes, render, undefined, drawn);
    wait(GARDEN_DELAY_MS);
    if (answer !== undefined) await requests[1]!.answer(answer);
    expect(drawn.mock.calls).toEqual([[false], [true], [false]]);
  });
  it('shows a garden of 150 nodes, asked for as a raster', async () => {
    const { render, requests } = fakeRenderer();
    show(Array.from({ length: 150 }, (_, i) => node(`n${i}`, i === 0 ? null : 'n0', 200 * (i % 2), 30 * (i >> 1))), render);
    wait(GARDEN_DELAY_MS);
    expect(requests[0]!.plan.blooms).toHaveLength(150);
    expect(requests[0]!.form).toEqual({ raster: 1 });
    await requests[0]!.answer('blob:g');
    expect(image()?.getAttribute('src')).toBe('blob:g');
  });

  it.each([
    [1, 1],
    [0.3, 0.5],
    [0.2, 0.25],
    [3, 4],
  ])('at zoom %s asks for %s raster pixels per map unit', (zoom, scale) => {
    const { render, requests } = fakeRenderer();
    show(mapAt(200), render);
    act(() => setZoom(zoom));
    wait(GARDEN_DELAY_MS);
    expect(requests[0]!.form).toEqual({ raster: scale });
  });

  it('draws the garden again sharper once the zoom passes twice its pixels, and lets the older raster go', async () => {
    const { render, requests } = fakeRenderer();
    show(mapAt(200), render);
    act(() => setZoom(0.3));
    wait(GARDEN_DELAY_MS);
    await requests[0]!.answer('blob:coarse');
    // Up to twice the raster's pixels: no new drawing.
    act(() => setZoom(1));
    wait(10 * GARDEN_DELAY_MS);
    expect(requests).toHaveLength(1);
    act(() => setZoom(1.2));
    wait(GARDEN_DELAY_MS);
    expect(requests).toHaveLength(2);
    expect(requests[1]!.plan).toEqual(requests[0]!.plan);
    expect(requests[1]!.form).toEqual({ raster: 2 });
    await requests[1]!.answer('blob:sharp');
    expect(image()?.getAttribute('src')).toBe('blob:sharp');
    expect(revoked).toEqual(['blob:coarse']);
  });

  it('keeps the garden on show when its sharper copy fails', async () => {
    const { render, requests } = fakeRenderer();
    show(mapAt(200), render);
    act(() => setZoom(0.25));
    wait(GARDEN_DELAY_MS);
    await requests[0]!.answer('blob:coarse');
    act(() => setZoom(1));
    wait(GARDEN_DELAY_MS);
    await requests[1]!.answer(null);
    expect(image()?.getAttribute('src')).toBe('blob:coarse');
  });

  it('asks for nothing sharper for a garden whose geometry has changed, and drops a late raster', async () => {
    const { render, requests } = fakeRenderer();
    show(mapAt(200), render);
    act(() => setZoom(0.25));
    wait(GARDEN_DELAY_MS);
    await requests[0]!.answer('blob:a');
    show(mapAt(300), render);
    act(() => setZoom(2));
    wait(GARDEN_DELAY_MS);
    expect(requests.map((r) => r.plan.blooms[1]!.at[0] + r.plan.origin[0])).toEqual([200 + 19, 300 + 19]);
    show(mapAt(400), render);
    wait(GARDEN_DELAY_MS);
    await requests[1]!.answer('blob:late');
    expect(revoked).toContain('blob:late');
    expect(image()?.getAttribute('src')).toBe('blob:a');
  });

  it('shows the SVG of the garden on show while an image export captures it, then the raster again', async () => {
    const { render, requests } = fakeRenderer();
    show(mapAt(200), render);
    wait(GARDEN_DELAY_MS);
    await requests[0]!.answer('blob:r');
    let during: string | null = null;
    const exported = withVectorGarden(host, async () => {
      during = image()!.getAttribute('src');
      return 'image';
    });
    expect(requests[1]!.form).toBe('svg');
    expect(requests[1]!.plan).toEqual(requests[0]!.plan);
    await requests[1]!.answer('data:image/svg+xml,v');
    expect(await exported).toBe('image');
    expect(during).toBe('data:image/svg+xml,v');
    expect(image()!.getAttribute('src')).toBe('blob:r');
  });
});
