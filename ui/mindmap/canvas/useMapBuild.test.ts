// @vitest-environment jsdom
import { act, createElement, useRef } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MindFlowCanvasProps } from './canvasProps';
import type { CanvasModel } from './model';
import type { RebuildHost } from './rebuildSteps';
import { useMapBuild, type MapBuildHost } from './useMapBuild';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// What happened, in order: writes flushed, bodies parsed, builds made.
const events: string[] = [];
// A large body's first build waits on this (the parse elsewhere) before it builds.
let parsed: () => void = () => {};

vi.mock('./model', () => ({
  parseIntoModel: (_model: unknown, body: string) => (events.push(`parse ${body}`), true),
}));
vi.mock('./rebuildSteps', () => ({
  *rebuildSteps(host: RebuildHost) {
    events.push('build');
    host.built(1);
  },
}));
vi.mock('./firstBuild', () => ({
  buildsInSlices: (body: string) => body.startsWith('large'),
  *firstBuildSteps(input: { body: string }, steps: () => Generator<number, void>) {
    events.push(`first build ${input.body}`);
    yield new Promise<void>((resolve) => (parsed = resolve));
    yield 0.5;
    yield* steps();
  },
}));

// The canvas keeps one model and one writer for its life.
const model = {} as CanvasModel;
const flushWrite = () => void events.push('flush');

/** The canvas as far as its builds go: the progress it shows, and its rebuild. */
const canvas = { building: null as number | null, rebuild: () => {} };

function Canvas({ markdown }: { markdown: string }) {
  const props = useRef({ markdown } as MindFlowCanvasProps);
  props.current = { ...props.current, markdown, title: 'T' };
  const rebuild = useRef<() => void>(() => {});
  const host = {
    model,
    props,
    sizes: new Map(),
    layer: { current: null },
    fitAfterBuild: () => {},
    flushWrite,
    setError: (error: string | null) => events.push(`error ${error}`),
    rebuild,
  } as unknown as MapBuildHost;
  canvas.building = useMapBuild(host).building;
  canvas.rebuild = () => rebuild.current();
  return null;
}

let root: Root;
const show = (markdown: string) => act(() => root.render(createElement(Canvas, { markdown })));
/** The next slices of a sliced build: after the frame, then task by task. */
const slices = () =>
  act(() => {
    vi.advanceTimersToNextFrame();
    vi.runOnlyPendingTimers();
  });
const parseDone = async () => {
  await act(async () => parsed());
  await act(async () => vi.runOnlyPendingTimers());
};

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
  events.length = 0;
  root = createRoot(document.createElement('div'));
});
afterEach(() => {
  act(() => root.unmount());
  vi.useRealTimers();
});

describe('the map builds', () => {
  it('write a waiting edit back before each new body is parsed and built at once', () => {
    show('small a');
    show('small b');
    expect(events).toEqual(['flush', 'parse small a', 'build', 'flush', 'parse small b', 'build']);
  });

  it('build a large body in slices with its progress shown; a rebuild asked meanwhile runs once, after', async () => {
    show('large');
    expect(canvas.building).toBe(0);
    slices();
    expect(events).toEqual(['flush', 'first build large']);
    canvas.rebuild();
    canvas.rebuild();
    expect(events.filter((e) => e === 'build')).toEqual([]);
    await parseDone();
    expect(canvas.building).toBeNull();
    expect(events).toEqual(['flush', 'first build large', 'build', 'build']);
    // Once built, a rebuild runs at once.
    canvas.rebuild();
    expect(events.filter((e) => e === 'build')).toHaveLength(3);
  });

  it('stop a first build whose map goes before it ends', async () => {
    show('large');
    slices();
    act(() => root.unmount());
    await act(async () => parsed());
    await act(async () => vi.runOnlyPendingTimers());
    expect(events).toEqual(['flush', 'first build large']);
    root = createRoot(document.createElement('div'));
  });
});
