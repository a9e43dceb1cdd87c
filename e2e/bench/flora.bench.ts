// Benchmark (figures printed, nothing asserted about speed): the flower
// module's drawing and frame times in Node and in the real program
// (WebKitGTK). Run with `npm run bench:flora`.
import { it } from 'vitest';
import { startBenchApp } from './benchApp';
import { describeFloraTimings, FLORA_CASES, floraTimings, type FloraCase, type FloraTiming } from './floraTimings';

it('Node (the WebAssembly module)', async () => {
  const flowers = await import('../../ui/flowers/index');
  // No canvas in Node: the replay runs against a context that draws nothing.
  const noop = new Proxy({}, { get: (_, key) => (key === 'createLinearGradient' || key === 'createRadialGradient' ? () => ({ addColorStop() {} }) : () => {}), set: () => true });
  const timings = floraTimings(flowers as never, FLORA_CASES, () => noop as never);
  console.log(describeFloraTimings('Node (drawScene on a context that draws nothing)', timings));
});

/**
 * The timings in the real program, on offscreen canvases made by `context`
 * (the source of `(w, h) => ctx`). Each drawing gets a program of its own:
 * after a large drawing (its data URLs, its canvases) every call in the same
 * page runs several times slower, which is not the drawing's own cost.
 */
async function timeInProgram(where: string, context: string, cases: FloraCase[]): Promise<void> {
  const timings: FloraTiming[] = [];
  for (const one of cases) {
    const app = await startBenchApp();
    try {
      const result = await app.executeAsync<FloraTiming[] | string>(
        `const [cases, done] = arguments;
         window.__quilloraApp.loadFlowers()
           .then((flowers) => done((${floraTimings.toString()})(flowers, cases, ${context})))
           .catch((e) => done(String(e)));`,
        [[one]],
      );
      if (typeof result === 'string') throw new Error(`${where}, ${one.name}: ${result}`);
      timings.push(...result);
    } finally {
      await app.close();
    }
  }
  console.log(describeFloraTimings(where, timings));
}

// The worst band alone takes minutes here (its finished scene is drawn and read back four times).
it('the real program (WebKitGTK)', async () => {
  await timeInProgram('the real program (WebKitGTK)', `(w, h) => new OffscreenCanvas(w, h).getContext('2d')`, FLORA_CASES);
}, 600_000);

// For comparison: a canvas that may be read often is drawn on the CPU at once
// (its pixels differ in the last bits from the default canvas's).
it('the real program (WebKitGTK), canvases drawn on the CPU', async () => {
  await timeInProgram(
    'the real program (WebKitGTK), CPU canvas',
    `(w, h) => new OffscreenCanvas(w, h).getContext('2d', { willReadFrequently: true })`,
    FLORA_CASES.filter((c) => !c.name.startsWith('worst')),
  );
});
