// Benchmark (figures printed, nothing asserted about speed): the generated
// outline of 50,000 nodes opened as a map by Alt+Q, and the views switched,
// with the longest stall of the page, in Chromium and in the real program.
// Run by `npm run bench:map`; BENCH_MAP_OPEN_NODES sets another size, and
// BENCH_MAP_OPEN_DEEP a list nested that deep instead of the outline.
import { it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { pageResult, startBenchApp } from './benchApp';
import { startHarness } from '../chromium/harness';
import { describeMapOpenTimings, mapOpenTimingsExpression, type MapOpenTimings } from './mapOpenTimings';
import { residentMegabytes } from './processMemory';

const DEEP = Number(process.env.BENCH_MAP_OPEN_DEEP ?? 0);
const NODES = DEEP > 0 ? DEEP : Number(process.env.BENCH_MAP_OPEN_NODES ?? 50_000);
const text = DEEP > 0 ? Array.from({ length: DEEP }, (_, i) => `${'  '.repeat(i)}- level ${i}\n`).join('') : generateOutline(NODES);

it.skipIf(process.env.BENCH_MAP_OPEN_CHROMIUM === '0')('Chromium', { timeout: 900_000 }, async () => {
  const harness = await startHarness();
  try {
    const app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    await app.page.setViewportSize({ width: 1400, height: 900 });
    await app.page.waitForFunction(() => window.__quilloraApp !== undefined);
    const timings = (await app.page.evaluate(mapOpenTimingsExpression(text))) as MapOpenTimings;
    console.log(describeMapOpenTimings('Chromium', NODES, timings, residentMegabytes('--type=renderer')));
  } finally {
    await harness.close();
  }
});

it('the real program (WebKitGTK)', { timeout: 900_000 }, async () => {
  const app = await startBenchApp();
  try {
    await app.post('/window/rect', { width: 1400, height: 900 });
    await app.post('/timeouts', { script: 900_000 });
    const timings = await pageResult<MapOpenTimings>(app, mapOpenTimingsExpression(text));
    console.log(describeMapOpenTimings('the real program (WebKitGTK)', NODES, timings, residentMegabytes('WebKitWebProcess')));
  } finally {
    await app.close();
  }
});
