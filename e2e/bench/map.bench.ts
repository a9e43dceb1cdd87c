// Benchmark (figures printed, nothing asserted about speed): a generated
// outline of 5,000 nodes opened as a map and changed from the store, in
// Chromium and in the real program. Run by `npm run bench:map`.
import { it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { pageResult, startBenchApp } from './benchApp';
import { startHarness } from '../chromium/harness';
import { describeMapEditTimings, mapEditTimingsExpression, type MapEditTimings } from './mapEditTimings';
import { asMapFile, describeMapTimings, mapTimingsExpression, type MapTimings } from './mapTimings';
import { residentMegabytes } from './processMemory';

// BENCH_MAP_NODES sets another size (e.g. 50000).
const NODES = Number(process.env.BENCH_MAP_NODES ?? 5000);
const ROUNDS = 9;
const EDIT_ROUNDS = 5;
const text = asMapFile(generateOutline(NODES));

it('Chromium', async () => {
  const harness = await startHarness();
  try {
    const app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    await app.page.setViewportSize({ width: 1400, height: 900 });
    await app.page.waitForFunction(() => window.__quilloraApp !== undefined);
    const timings = (await app.page.evaluate(mapTimingsExpression(text, ROUNDS))) as MapTimings;
    console.log(describeMapTimings('Chromium', NODES, timings, residentMegabytes('--type=renderer')));
    console.log(describeMapEditTimings((await app.page.evaluate(mapEditTimingsExpression(EDIT_ROUNDS))) as MapEditTimings));
  } finally {
    await harness.close();
  }
});

it('the real program (WebKitGTK)', async () => {
  const app = await startBenchApp();
  try {
    await app.post('/window/rect', { width: 1400, height: 900 });
    await app.post('/timeouts', { script: 600_000 });
    const timings = await pageResult<MapTimings>(app, mapTimingsExpression(text, ROUNDS));
    console.log(describeMapTimings('the real program (WebKitGTK)', NODES, timings, residentMegabytes('WebKitWebProcess')));
    const edits = await pageResult<MapEditTimings>(app, mapEditTimingsExpression(EDIT_ROUNDS));
    console.log(describeMapEditTimings(edits));
  } finally {
    await app.close();
  }
});
