// Benchmark (figures printed, nothing asserted about speed): the editor's
// script time per keystroke and per cursor move, in Chromium and in the real
// program. Run with `npm run bench:editor`.
import { it } from 'vitest';
import { startHarness } from '../chromium/harness';
import { startApp } from '../app/webdriver';
import { describeTimings, longDocument, timingsExpression, type Timings } from './editorTimings';

it('Chromium', async () => {
  const harness = await startHarness();
  try {
    const app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    await app.page.waitForFunction(() => window.__quilloraApp !== undefined);
    const timings = (await app.page.evaluate(timingsExpression(longDocument()))) as Timings;
    console.log(describeTimings('Chromium', timings));
  } finally {
    await harness.close();
  }
});

it('the real program (WebKitGTK)', async () => {
  const app = await startApp();
  try {
    const timings = await app.executeAsync<Timings>(`${timingsExpression(longDocument())}.then(arguments[0]);`);
    console.log(describeTimings('the real program (WebKitGTK)', timings));
  } finally {
    await app.close();
  }
});
