// Benchmark (figures printed, nothing asserted about speed): what one setting
// write of "main" costs a second window of the real program (WebKitGTK) when
// 5 MB of stickers are stored, as a split drag writes on every move. Goal:
// applying the write and reloading the settings stays under 4 ms.
// Run with `npm run bench:sync`.
import { it } from 'vitest';
import { type Session } from '../app/webdriver';
import { startBenchApp } from './benchApp';
import { newWindow, visibleWindows, waitFor } from '../app/x11';

const STICKER_BYTES = 5_000_000;
const STICKERS = 60;
const ROUNDS = 200;
const GOAL_MS = 4;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
const p95 = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length * 0.95)]!;

/** Stores `STICKERS` stickers of `STICKER_BYTES` in all, in the current window. */
function storeStickers(app: Session): Promise<number> {
  return app.executeAsync<number>(
    `const [count, total, done] = arguments;
     const body = 'A'.repeat(Math.floor(total / count) - 40);
     const stickers = Array.from({ length: count }, (_, i) => ({ id: 's' + i, name: 'sticker ' + i, dataUrl: 'data:image/png;base64,' + body }));
     const text = JSON.stringify(stickers);
     localStorage.setItem('quillora.stickers', text);
     window.__quilloraApp.store.getState().reloadSettings();
     done(window.__quilloraApp.store.getState().stickers.length === count ? text.length : -1);`,
    [STICKERS, STICKER_BYTES],
  );
}

it('one write of "main" applied and reloaded in "win-0" (WebKitGTK)', async () => {
  const app = await startBenchApp();
  try {
    const main = await app.get<string>('/window');
    const stored = await storeStickers(app);
    if (stored < 0) throw new Error('the stickers could not be stored');

    const handles = await app.get<string[]>('/window/handles');
    const before = visibleWindows();
    await app.invoke('plugin:webview|create_webview_window', { label: 'win-0', options: { url: 'index.html?seed=1' } });
    await newWindow(before);
    const handle = await waitFor(async () => (await app.get<string[]>('/window/handles')).find((h) => !handles.includes(h)), 10_000, 'win-0');
    await app.post('/window', { handle });
    await waitFor(() => app.executeAsync<boolean>(`arguments[0](Boolean(window.__quilloraApp))`), 10_000, 'win-0 to start');

    // In "win-0": a write of "main" as the host delivers it, until its batched reload has run.
    const inWindow = await app.executeAsync<number[]>(
      `const [rounds, done] = arguments;
       (async () => {
         const times = [];
         for (let i = 0; i < rounds; i++) {
           const value = String(0.3 + (i % 40) / 100);
           const payload = JSON.stringify({ from: 'main', key: 'quillora.splitRatio', value });
           const start = performance.now();
           window.__quilloraBridge.__deliver('quillora://settings-kv', payload, 'main');
           await Promise.resolve();
           await Promise.resolve();
           times.push(performance.now() - start);
           if (window.__quilloraApp.store.getState().splitRatio !== Number(value)) throw new Error('the write was not applied');
         }
         return times;
       })().then(done, (e) => done(String(e)));`,
      [ROUNDS],
    );
    if (!Array.isArray(inWindow)) throw new Error(String(inWindow));

    // From "main" to "win-0": the moment the store of "win-0" has the value, on the shared clock.
    await app.executeAsync(
      `const done = arguments[0];
       window.__arrivals = [];
       window.__quilloraApp.store.subscribe((s) => window.__arrivals.push([s.splitRatio, performance.timeOrigin + performance.now()]));
       done();`,
    );
    await app.post('/window', { handle: main });
    const sent = await app.executeAsync<Array<[number, number]>>(
      `const [rounds, done] = arguments;
       (async () => {
         const sent = [];
         for (let i = 0; i < rounds; i++) {
           const value = 0.25 + (i % 50) / 100;
           sent.push([value, performance.timeOrigin + performance.now()]);
           window.__quilloraApp.store.getState().setSplitRatio(value);
           await new Promise((r) => setTimeout(r, 20));
         }
         return sent;
       })().then(done);`,
      [50],
    );
    await app.post('/window', { handle });
    const arrivals = await app.executeAsync<Array<[number, number]>>(`arguments[0](window.__arrivals)`);
    const latencies = sent.flatMap(([value, at], i) => {
      const arrival = arrivals.find(([v, t]) => v === value && t >= at && (i + 1 >= sent.length || t < sent[i + 1]![1] + 1000));
      return arrival ? [arrival[1] - at] : [];
    });

    const cost = median(inWindow);
    console.log(
      [
        `settings sync in the real program (WebKitGTK), ${(stored / 1e6).toFixed(1)} MB of stickers stored:`,
        `  one write applied and reloaded in "win-0": median ${cost.toFixed(2)} ms, p95 ${p95(inWindow).toFixed(2)} ms over ${ROUNDS} writes (goal < ${GOAL_MS} ms: ${cost < GOAL_MS ? 'met' : 'NOT met'})`,
        `  from the write in "main" to the store of "win-0": median ${latencies.length ? median(latencies).toFixed(1) : '–'} ms over ${latencies.length} of ${sent.length} writes`,
      ].join('\n'),
    );
  } finally {
    await app.close();
  }
});
