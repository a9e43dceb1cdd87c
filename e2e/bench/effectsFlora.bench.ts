// Benchmark (figures printed, nothing asserted about speed): the flowers
// beside the text in the real program (WebKitGTK): a margin redraw (goal:
// both strips within 30 ms) and a growth frame (goal: 16 ms), a band from the
// sync that sends its job to its picture, the memory of the kept band
// canvases, and the editor's keystroke with bands shown (goal: under 16 ms).
// Run with `npm run bench:effects-flora`.
import { it } from 'vitest';
import { paragraphs } from '../chromium/floraPage';
import { type Session } from '../app/webdriver';
import { startBenchApp } from './benchApp';
import { waitFor } from '../app/x11';
import { marginRedrawsAfterMoves } from './marginTimings';
import { residentMegabytes } from './processMemory';
import { describeTimings, longDocument, timingsExpression, type Timings } from './editorTimings';

const REDRAWS = 12;

function call<T>(app: Session, fn: (arg: never) => T, arg?: unknown): Promise<T> {
  return app.executeAsync<T>(
    `const [arg, done] = arguments;
     Promise.resolve().then(() => (${fn.toString()})(arg)).then(done, (e) => done('failed: ' + e));`,
    [arg ?? null],
  );
}

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)]! : NaN;
};
const p95 = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))]! : NaN;
};
const ms = (v: number) => `${v.toFixed(1)} ms`;
const goal = (v: number, limit: number) => (v <= limit ? `met (≤ ${limit} ms)` : `missed (> ${limit} ms)`);

it('the real program (WebKitGTK)', async () => {
  const app = await startBenchApp();
  try {
    await waitFor(() => call(app, () => window.__quilloraApp !== undefined), 20_000, 'the interface');
    // The keystroke without flowers first, as the figure to compare with.
    const plain = await app.executeAsync<Timings>(`${timingsExpression(longDocument())}.then(arguments[0]);`);
    console.log(describeTimings('the real program (WebKitGTK), no effect (for comparison)', plain));
    const text = await call(app, paragraphs, 120);
    const webBefore = residentMegabytes('WebKitWebProcess')[0] ?? NaN;

    // Margins: one growth at speed 45, then finished redraws (each speed change redraws).
    await call(app, (t: string) => {
      const s = window.__quilloraApp!.store.getState();
      s.importDoc(t);
      s.setBgEffect('flora');
      s.setBgFloraIntrude(0);
      s.setBgEffectSpeed(45);
    }, text);
    await waitFor(() => call(app, () => window.__quilloraApp!.flora.margins().progress === 1), 60_000, 'the margins to grow');
    const grown = await call(app, () => window.__quilloraApp!.flora.margins());
    const growthRedraw = grown.redrawMs;
    const redraws: number[] = [];
    const redrawParts: { setup: number; grow: number; paint: number }[] = [];
    for (let k = 0; k < REDRAWS; k++) {
      const before = await call(app, () => window.__quilloraApp!.flora.margins().redraws);
      await call(app, (speed: number) => window.__quilloraApp!.store.getState().setBgEffectSpeed(speed), k % 2 ? 45 : 60);
      await waitFor(async () => (await call(app, () => window.__quilloraApp!.flora.margins().redraws)) > before, 10_000, 'a redraw');
      const after = await call(app, () => window.__quilloraApp!.flora.margins());
      redraws.push(after.redrawMs);
      redrawParts.push(after.redrawParts);
    }
    // Redraws whose strips moved to new sizes: each one grows the gardens anew.
    const movedRedraws = await marginRedrawsAfterMoves(app, REDRAWS, true);
    const moved = movedRedraws.map((r) => r.total);
    const movedParts = movedRedraws.map((r) => r.parts);
    const part = (of: { setup: number; grow: number; paint: number }[], key: 'setup' | 'grow' | 'paint') => ms(median(of.map((p) => p[key])));
    console.log(
      [
        'margin flowers (the real program, WebKitGTK):',
        `  strips: ${grown.strips?.map((s) => `${s.side} ${Math.round(s.width)}×${Math.round(s.height)}`).join(', ')}`,
        `  redraw on a speed change (both strips, engine + first painting): median ${ms(median(redraws))}, p95 ${ms(p95(redraws))} over ${REDRAWS}; the growing one ${ms(growthRedraw)}; goal 30 ms ${goal(median(redraws), 30)}`,
        `    of which (medians): canvas setup ${part(redrawParts, 'setup')}, engine growing ${part(redrawParts, 'grow')}, first painting ${part(redrawParts, 'paint')}`,
        `  redraw after the strips moved (both strips grown anew): median ${ms(median(moved))}, p95 ${ms(p95(moved))} over ${REDRAWS}; goal 30 ms ${goal(median(moved), 30)}`,
        `    of which (medians): canvas setup ${part(movedParts, 'setup')}, engine growing ${part(movedParts, 'grow')}, first painting ${part(movedParts, 'paint')}`,
        `  growth frame painting: median ${ms(median(grown.frameMs))}, p95 ${ms(p95(grown.frameMs))} over ${grown.frameMs.length} frames; goal 16 ms ${goal(median(grown.frameMs), 16)}`,
        `    of which (medians): engine frame scene ${ms(median(grown.frameParts.engine))}, drawing ${ms(median(grown.frameParts.draw))}`,
      ].join('\n'),
    );

    // Bands (the margins leave as the reach rises): grow at the top, then scroll through the document.
    await call(app, () => window.__quilloraApp!.store.getState().setBgFloraIntrude(50));
    await waitFor(async () => (await call(app, () => window.__quilloraApp!.flora.bands()[0]?.bands.filter((b) => b.grown).length ?? 0)) >= 1, 60_000, 'a band');
    for (const fraction of [0.25, 0.5, 0.75, 1]) {
      await call(app, (f: number) => {
        const scroller = document.querySelector('.editor-host .cm-scroller')!;
        scroller.scrollTop = (scroller.scrollHeight - scroller.clientHeight) * f;
      }, fraction);
      await waitFor(
        () => call(app, () => { const [l] = window.__quilloraApp!.flora.bands(); return !!l && l.bands.every((b) => b.pending === null) && window.__quilloraApp!.flora.bandJobsWaiting().length === 0; }),
        60_000,
        'the bands to settle',
      );
      await new Promise((r) => setTimeout(r, 1500));
    }
    const { pictures, syncs } = await call(app, () => window.__quilloraApp!.flora.bandTimes());
    const kept = await call(app, () =>
      [...document.querySelectorAll<HTMLCanvasElement>('.cm-flora-band[data-job]')].map((c) => {
        const scale = Math.min(1.5, window.devicePixelRatio || 1);
        return Math.round(c.offsetWidth * scale) * Math.round(c.offsetHeight * scale) * 4;
      }),
    );
    const webAfter = residentMegabytes('WebKitWebProcess')[0] ?? NaN;
    console.log(
      [
        'flower bands (the real program, WebKitGTK):',
        `  a band from sync to picture (job sent to first frame shown): median ${ms(median(pictures))}, p95 ${ms(p95(pictures))} over ${pictures.length}`,
        `  a sync on the interface thread (measure the text, post the jobs): median ${ms(median(syncs))}, p95 ${ms(p95(syncs))} over ${syncs.length}`,
        `  kept band canvases: ${kept.length}, backing stores ${(kept.reduce((a, b) => a + b, 0) / 2 ** 20).toFixed(1)} MB`,
        `  web process resident: ${webBefore.toFixed(0)} MB before the flowers, ${webAfter.toFixed(0)} MB with margins shown once and bands kept`,
      ].join('\n'),
    );

    // The editor's keystroke, bands shown (the timings load their own long document).
    const timings = await app.executeAsync<Timings>(`${timingsExpression(longDocument())}.then(arguments[0]);`);
    console.log(describeTimings('the real program (WebKitGTK), flower bands shown (goal: a keystroke under 16 ms)', timings));
    const shown = await call(app, () => window.__quilloraApp!.flora.bands()[0]?.bands.filter((b) => b.grown).map((b) => b.index));
    console.log(`  bands grown while timing: ${JSON.stringify(shown)}`);
  } catch (error) {
    // The program's own lines (a page that ended says why) tell more than the driver's error.
    console.error(`the program's standard error:\n${app.diagnostics()}`);
    throw error;
  } finally {
    await app.close();
  }
});
