import { beforeEach, describe, expect, it } from 'vitest';
import { ambientReadout, isCanvasEffect, startAmbientEffect, type FrameHost } from './ambientRun';

/** A 2-D context that keeps the translations particles are drawn at and counts the calls it gets. */
function fakeContext() {
  const record = { translations: [] as Array<[number, number]>, calls: new Map<string, number>(), transform: [] as number[] };
  const ctx = new Proxy(
    {},
    {
      get: (_target, name: string) => {
        if (name === 'translate') return (x: number, y: number) => record.translations.push([x, y]);
        if (name === 'setTransform') return (...m: number[]) => (record.transform = m);
        return (..._args: unknown[]) => record.calls.set(name, (record.calls.get(name) ?? 0) + 1);
      },
      set: () => true,
    },
  );
  return { ctx, record };
}

function fakeCanvas(ctx: object | null) {
  return { width: 0, height: 0, getContext: () => ctx } as unknown as HTMLCanvasElement;
}

/** A window whose frames and resizes the test runs by hand. */
function fakeHost(size: { width: number; height: number; ratio?: number }, now = 1000) {
  const frames = new Map<number, (time: number) => void>();
  const resizes = new Set<() => void>();
  let next = 1;
  const host: FrameHost = {
    view: () => size,
    now: () => now,
    requestFrame: (callback) => (frames.set(next, callback), next++),
    cancelFrame: (handle) => frames.delete(handle),
    onResize: (callback) => (resizes.add(callback), () => resizes.delete(callback)),
    random: () => 0.5,
  };
  return {
    host,
    /** Runs the pending frame at `time`. */
    frame(time: number) {
      const pending = [...frames.entries()];
      frames.clear();
      for (const [, callback] of pending) callback(time);
    },
    resize(width: number, height: number) {
      size = { ...size, width, height };
      for (const callback of resizes) callback();
    },
    pendingFrames: () => frames.size,
    listeners: () => resizes.size,
  };
}

const params = { amount: 4, speed: 100, scale: 100, opacity: 70 };
let stops: Array<() => void> = [];
beforeEach(() => {
  for (const stop of stops) stop();
  stops = [];
});

describe('the canvas effects', () => {
  it('tells the canvas effects from the others', () => {
    expect(['none', 'snow', 'leaves-green', 'leaves-autumn', 'sunlight', 'waves', 'flora'].filter(isCanvasEffect)).toEqual([
      'snow',
      'leaves-green',
      'leaves-autumn',
      'waves',
    ]);
  });

  it.each([
    [{ width: 1280, height: 800, ratio: 1 }, [1280, 800], 1],
    [{ width: 1280, height: 800, ratio: 3 }, [2560, 1600], 2],
    [{ width: 1001, height: 601, ratio: 1.5 }, [1502, 902], 1.5],
    [{ width: 640, height: 400, ratio: 0 }, [640, 400], 1],
  ])('fits the backing store to %o', (size, backing, scale) => {
    const { ctx, record } = fakeContext();
    const canvas = fakeCanvas(ctx);
    stops.push(startAmbientEffect(canvas, 'snow', params, fakeHost(size).host));
    expect([canvas.width, canvas.height]).toEqual(backing);
    expect(record.transform).toEqual([scale, 0, 0, scale, 0, 0]);
  });

  it.each([
    ['snow', { particles: 64, waveLayers: 0 }],
    ['leaves-autumn', { particles: 20, waveLayers: 0 }],
    ['waves', { particles: 0, waveLayers: 4 }],
  ] as const)('%s at amount 4 in 1280 × 800 reads out %o, and nothing once stopped', (effect, readout) => {
    const stop = startAmbientEffect(fakeCanvas(fakeContext().ctx), effect, params, fakeHost({ width: 1280, height: 800 }).host);
    expect(ambientReadout()).toEqual({ effect, ...readout });
    stop();
    expect(ambientReadout()).toBeNull();
  });

  it('a frame stamped before the run started leaves every particle where it was', () => {
    const { ctx, record } = fakeContext();
    const window = fakeHost({ width: 1280, height: 800 }, 1000);
    stops.push(startAmbientEffect(fakeCanvas(ctx), 'snow', params, window.host));
    // The host's random draws are all 0.5: every flake starts halfway down the window.
    window.frame(990);
    const first = record.translations.splice(0);
    expect(first).toHaveLength(64);
    expect(first.every(([, y]) => y === 400)).toBe(true);
    // Time that does pass moves them down.
    window.frame(1006);
    expect(record.translations.every(([, y]) => y > 400)).toBe(true);
  });

  it('a frame after a long stall moves the particles by 50 ms at most', () => {
    const { ctx, record } = fakeContext();
    const window = fakeHost({ width: 1280, height: 800 }, 1000);
    stops.push(startAmbientEffect(fakeCanvas(ctx), 'snow', { ...params, amount: 1 }, window.host));
    window.frame(1000);
    const before = record.translations.splice(0);
    window.frame(61_000);
    // Every flake falls at most 55 px/s.
    const moved = record.translations.map(([, y], i) => y - before[i]![1]);
    expect(Math.max(...moved)).toBeLessThanOrEqual(55 * 0.05 + 1e-9);
    expect(Math.min(...moved)).toBeGreaterThan(0);
  });

  it('a resize refits the canvas and creates every particle anew for the new size', () => {
    const canvas = fakeCanvas(fakeContext().ctx);
    const window = fakeHost({ width: 1280, height: 800 });
    stops.push(startAmbientEffect(canvas, 'snow', params, window.host));
    window.resize(2560, 1600);
    expect([canvas.width, canvas.height]).toEqual([2560, 1600]);
    expect(ambientReadout()?.particles).toBe(256);
  });

  it('stopping cancels the pending frame and the resize listener', () => {
    const window = fakeHost({ width: 1280, height: 800 });
    const stop = startAmbientEffect(fakeCanvas(fakeContext().ctx), 'waves', params, window.host);
    window.frame(1016);
    expect([window.pendingFrames(), window.listeners()]).toEqual([1, 1]);
    stop();
    expect([window.pendingFrames(), window.listeners()]).toEqual([0, 0]);
  });

  it('waves fill one outline per layer every frame', () => {
    const { ctx, record } = fakeContext();
    const window = fakeHost({ width: 800, height: 600 });
    stops.push(startAmbientEffect(fakeCanvas(ctx), 'waves', { ...params, amount: 10 }, window.host));
    window.frame(1016);
    expect(record.calls.get('fill')).toBe(5);
    expect(record.calls.get('clearRect')).toBe(1);
  });

  it('a canvas without a 2-D context runs nothing', () => {
    const window = fakeHost({ width: 1280, height: 800 });
    const stop = startAmbientEffect(fakeCanvas(null), 'snow', params, window.host);
    expect([window.pendingFrames(), window.listeners(), ambientReadout()]).toEqual([0, 0, null]);
    stop();
  });
});
