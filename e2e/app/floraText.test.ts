// The flowers beside the text in the real program (WebKitGTK): flower bands
// drawn by the band worker on transferred canvases behind the editor's text,
// and the margin gardens beside the text column, without page errors.
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { bandCanvasInk, grownBands, keepPageErrors, marginInk, paragraphs } from '../chromium/floraPage';
import { RESULTS_DIR, startApp, type Session } from './webdriver';
import { waitFor } from './x11';

let app: Session;

beforeAll(async () => {
  app = await startApp();
  await waitFor(() => call(() => window.__quilloraApp !== undefined), 20_000, 'the interface');
  await call(keepPageErrors);
});

afterAll(async () => {
  await app?.close();
});

/** Runs a standalone page function with one argument in the program's window and gives its result. */
function call<T>(fn: (arg: never) => T, arg?: unknown): Promise<T> {
  return app.executeAsync<T>(
    `const [arg, done] = arguments;
     Promise.resolve().then(() => (${fn.toString()})(arg)).then(done, (e) => done('failed: ' + e));`,
    [arg ?? null],
  );
}

async function screenshot(name: string): Promise<void> {
  writeFileSync(path.join(RESULTS_DIR, name), Buffer.from(await app.get<string>('/screenshot'), 'base64'));
}

describe('the flowers beside the text in the program', () => {
  it('draws bands on transferred canvases behind the text', async () => {
    const text = await call(paragraphs, 60);
    await call((t: string) => {
      const s = window.__quilloraApp!.store.getState();
      s.importDoc(t);
      s.setBgEffect('flora');
      s.setBgFloraIntrude(50);
    }, text);
    await waitFor(async () => (await call(grownBands)).includes(0), 60_000, 'band 0 to grow');
    // The band worker animates the growth for 3.2 s; the finished picture has plenty of ink.
    await waitFor(async () => (await call(bandCanvasInk)).some((c) => c.inked > 1000), 30_000, 'ink on a band canvas');
    const canvases = await call(bandCanvasInk);
    expect(canvases.length).toBeGreaterThan(0);
    for (const canvas of canvases) expect(canvas.job).toMatch(/^\d+$/);
    await screenshot('app-flora-bands.png');
  });

  it('draws the margin gardens beside the text column only', async () => {
    await call(() => {
      const s = window.__quilloraApp!.store.getState();
      s.setBgFloraIntrude(0);
      s.setBgEffectSpeed(200);
    });
    await waitFor(() => call(() => window.__quilloraApp!.flora.bands()[0]?.shown === false), 20_000, 'the bands to go');
    await waitFor(() => call(() => window.__quilloraApp!.flora.margins().progress === 1), 60_000, 'the margins to grow');
    const ink = await call(marginInk);
    expect(ink).toMatchObject({ column: 0 });
    const { left, right, strips } = ink as { left: number; right: number; strips: number };
    expect(strips).toBeGreaterThan(0);
    expect(left + right).toBeGreaterThan(500);
    await screenshot('app-flora-margins.png');
    expect(await call(() => (window as unknown as { __pageErrors: string[] }).__pageErrors)).toEqual([]);
  });
});
