// Benchmark (figures printed, nothing asserted about speed): the flower
// module's drawing and frame times in Node and in the real program
// (WebKitGTK). Run with `npm run bench:flora`.
import { it } from 'vitest';
import { startApp } from '../app/webdriver';
import { describeFloraTimings, FLORA_CASES, floraTimings, type FloraTiming } from './floraTimings';

it('Node (the WebAssembly module)', async () => {
  const flowers = await import('../../ui/flowers/index');
  // No canvas in Node: the replay runs against a context that draws nothing.
  const noop = new Proxy({}, { get: (_, key) => (key === 'createLinearGradient' || key === 'createRadialGradient' ? () => ({ addColorStop() {} }) : () => {}), set: () => true });
  const timings = floraTimings(flowers as never, FLORA_CASES, () => noop as never);
  console.log(describeFloraTimings('Node (drawScene on a context that draws nothing)', timings));
});

it('the real program (WebKitGTK)', async () => {
  const app = await startApp();
  try {
    const timings = await app.executeAsync<FloraTiming[]>(
      `const [cases, done] = arguments;
       window.__quilloraApp.loadFlowers().then((flowers) =>
         done((${floraTimings.toString()})(flowers, cases, (w, h) => new OffscreenCanvas(w, h).getContext('2d'))),
         (e) => done(String(e)));`,
      [FLORA_CASES],
    );
    console.log(describeFloraTimings('the real program (WebKitGTK)', timings));
  } finally {
    await app.close();
  }
});
