import { describe, expect, it, vi } from 'vitest';
import type { NodeSize } from '../layout';
import { buildsInSlices, firstBuildSteps, MEASURE_STEP, MEASURE_STEP_MS, nextMeasureStep, SLICED_BUILD_ABOVE_CHARS, type FirstBuildInput } from './firstBuild';
import type { MeasureItem } from './measure';
import { createCanvasModel } from './model';
import { NodeHtmlCache } from './nodeHtml';
import { fillMindOptions } from './options';
import { runToEnd } from './slicedJob';

/** A body of one heading with `count` list items, the second item holding two sub-items. */
function body(count: number): string {
  const items = Array.from({ length: count }, (_, i) => `- item ${i}${i === 1 ? '\n  - under a\n  - under b' : ''}`);
  return `# Root\n\n${items.join('\n')}\n`;
}

/** A size cache that measures every item as its HTML's length, and notes each call's item count. */
function fakeSizes() {
  const known = new Map<MeasureItem, NodeSize>();
  const calls: number[] = [];
  return {
    calls,
    cache: {
      measure(_layer: HTMLElement, items: readonly MeasureItem[]) {
        calls.push(items.length);
        for (const item of items) known.set(item, { width: item.html.length, height: 20 });
      },
      get: (item: MeasureItem) => known.get(item),
    },
  };
}

function input(text: string, layer: HTMLElement | null) {
  const sizes = fakeSizes();
  const value: FirstBuildInput = {
    model: createCanvasModel(),
    body: text,
    title: 'Title',
    sizes: new Map(),
    sizeCache: sizes.cache,
    html: new NodeHtmlCache(),
    look: { direction: 'right', options: fillMindOptions({}), flowers: false },
    layer: () => layer,
  };
  return { value, calls: sizes.calls };
}

const LAYER = {} as HTMLElement;

describe('firstBuildSteps', () => {
  it('parses, measures every shown node a step at a time with rising progress, then builds once', () => {
    const count = MEASURE_STEP * 4 + 10;
    const { value, calls } = input(body(count), LAYER);
    const progress: number[] = [];
    let builtWith = -1;
    const steps = firstBuildSteps(value, function* () {
      builtWith = value.sizes.size;
      yield 0.5;
    });
    // No worker runs here: the job parses on this thread and yields numbers only.
    for (let step = steps.next(); !step.done; step = steps.next()) progress.push(step.value as number);
    const shown = count + 3;
    expect(value.model.index.size).toBe(shown);
    expect(calls).toEqual([MEASURE_STEP, MEASURE_STEP, MEASURE_STEP, MEASURE_STEP, shown - 4 * MEASURE_STEP]);
    expect(builtWith).toBe(shown);
    const wrong = [...value.model.index.values()].filter((node) => value.sizes.get(node.id)?.width !== value.html.htmlOf(node).length);
    expect(wrong).toEqual([]);
    expect(progress.every((p, i) => p >= 0 && p < 1 && (i === 0 || p >= progress[i - 1]!))).toBe(true);
  });

  it("starts the worker's parse when the job is made, before its first step", async () => {
    const asked: string[] = [];
    vi.stubGlobal(
      'Worker',
      class {
        onmessage: ((event: { data: unknown }) => void) | null = null;
        onerror = null;
        // Answered with nothing, so the job would parse on this thread, and the worker ends.
        postMessage({ id, body }: { id: number; body: string }) {
          asked.push(body);
          queueMicrotask(() => this.onmessage?.({ data: { id, ints: null } }));
        }
        terminate() {}
      },
    );
    try {
      const text = body(3);
      firstBuildSteps(input(text, LAYER).value, function* () {});
      expect(asked).toEqual([text]);
      await Promise.resolve();
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('still builds, measuring nothing, while there is no layer', () => {
    const { value, calls } = input(body(20), null);
    let built = false;
    runToEnd(
      firstBuildSteps(value, function* () {
        built = true;
      }),
    );
    expect([built, calls, value.sizes.size]).toEqual([true, [], 0]);
    expect(value.model.root?.children.length).toBe(20);
  });
});

describe('the measuring steps', () => {
  it.each([
    ['half the aimed time: twice the nodes', 1000, MEASURE_STEP_MS / 2, 2000],
    ['twice the aimed time: half the nodes', 1000, MEASURE_STEP_MS * 2, 500],
    ['far too slow: no fewer than 250', 1000, MEASURE_STEP_MS * 100, 250],
    ['no time at all: no more than 5000', 1000, 0, 5000],
  ])('%s', (_, count, ms, next) => {
    expect(nextMeasureStep(count, ms)).toBe(next);
  });

  it('follows the clock: a page that measures fast gets larger steps', () => {
    const { value, calls } = input(body(9000), LAYER);
    let time = 0;
    value.now = () => time;
    const measure = value.sizeCache.measure;
    // 4,000 nodes take the aimed time: after the first step, every step takes 4,000.
    value.sizeCache = { ...value.sizeCache, measure: (layer, items) => ((time += (items.length * MEASURE_STEP_MS) / 4000), measure(layer, items)) };
    runToEnd(firstBuildSteps(value, function* () {}));
    expect(calls).toEqual([MEASURE_STEP, 4000, 4000, 9003 - MEASURE_STEP - 8000]);
  });
});

describe('buildsInSlices', () => {
  it('slices only bodies longer than the limit', () => {
    expect([buildsInSlices('x'.repeat(SLICED_BUILD_ABOVE_CHARS)), buildsInSlices('x'.repeat(SLICED_BUILD_ABOVE_CHARS + 1))]).toEqual([false, true]);
  });
});
