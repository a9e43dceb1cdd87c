// The background effects in the real program (WebKitGTK): snow, leaves, waves
// and sunlight each shown once, drawn, read out through the automation
// handle, screenshots kept, and no error in the page after any of them.
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { particleCount } from '../../ui/effects/particles';
import { snow } from '../../ui/effects/snow';
import { greenLeaves } from '../../ui/effects/leaves';
import { RESULTS_DIR, startApp, type Session } from './webdriver';
import { waitFor } from './x11';

let app: Session;

beforeAll(async () => {
  app = await startApp();
  await app.post('/window/rect', { width: 1280, height: 800 });
  await waitFor(() => app.executeAsync<boolean>(`arguments[0](window.__quilloraApp !== undefined && document.querySelector('.view') !== null)`), 15_000, 'the interface');
  // Every page error and console error from now on is kept.
  await app.executeAsync(`
    const seen = (window.__fxErrors = []);
    const error = console.error.bind(console);
    console.error = (...args) => { seen.push(args.map(String).join(' ')); error(...args); };
    window.addEventListener('error', (e) => seen.push(String(e.message)));
    window.addEventListener('unhandledrejection', (e) => seen.push(String(e.reason)));
    arguments[0]();`);
});

afterEach(async () => {
  await expect(app.executeAsync<string[]>(`arguments[0](window.__fxErrors)`)).resolves.toEqual([]);
});

afterAll(async () => {
  await app?.close();
});

/** Chooses `effect` at amount 4 and the other parameters at their defaults. */
const choose = (effect: string) =>
  app.executeAsync<void>(
    `const s = window.__quilloraApp.store.getState(); s.setBgEffect(arguments[0]); s.setBgEffectAmount(4); arguments[1]();`,
    [effect],
  );

/** What the canvas effect reads out, the window's size, and how many canvas pixels have ink after two more frames. */
const seen = () =>
  app.executeAsync<{ readout: { effect: string; particles: number; waveLayers: number } | null; view: [number, number]; inked: number }>(`
    const done = arguments[0];
    requestAnimationFrame(() => requestAnimationFrame(() => {
      const canvas = document.querySelector('canvas.bg-effect-canvas');
      let inked = 0;
      if (canvas && canvas.width > 0) {
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        for (let i = 3; i < data.length; i += 4) if (data[i] > 0) inked++;
      }
      done({ readout: window.__quilloraApp.ambientEffect(), view: [window.innerWidth, window.innerHeight], inked });
    }));`);

function keepScreenshot(name: string): Promise<void> {
  return app.get<string>('/screenshot').then((png) => writeFileSync(path.join(RESULTS_DIR, name), Buffer.from(png, 'base64')));
}

describe('the background effects in WebKitGTK', () => {
  // White snow is seen over the dark theme.
  it.each([
    ['snow', 'dark', snow],
    ['leaves-green', 'light', greenLeaves],
  ] as const)('%s falls over the window (%s theme)', async (effect, mode, kind) => {
    await app.executeAsync(`window.__quilloraApp.store.getState().setEditorThemeMode(arguments[0]); arguments[1]();`, [mode]);
    await choose(effect);
    await waitFor(async () => (await seen()).inked > 0, 15_000, `${effect} drawn`);
    const { readout, view } = await seen();
    expect(readout).toEqual({ effect, particles: particleCount(kind, 4, { width: view[0], height: view[1] }), waveLayers: 0 });
    await keepScreenshot(`app-effects-${effect}.png`);
    await app.executeAsync(`window.__quilloraApp.store.getState().setEditorThemeMode('light'); arguments[0]();`);
  });

  it('waves roll along the bottom', async () => {
    await choose('waves');
    await waitFor(async () => (await seen()).inked > 0, 15_000, 'waves drawn');
    expect((await seen()).readout).toEqual({ effect: 'waves', particles: 0, waveLayers: 4 });
    await keepScreenshot('app-effects-waves.png');
  });

  it('sunlight lays its overlay with its style values and filter, and no canvas runs', async () => {
    await choose('sunlight');
    await waitFor(() => app.executeAsync<boolean>(`arguments[0](document.querySelector('.sunlight-overlay') !== null)`), 15_000, 'the overlay');
    const overlay = await app.executeAsync<{ slat: string; zIndex: string; pointerEvents: string; filter: string; canvases: number }>(`
      const style = getComputedStyle(document.querySelector('.sunlight-overlay'));
      arguments[0]({
        slat: style.getPropertyValue('--fx-slat').trim(),
        zIndex: style.zIndex,
        pointerEvents: style.pointerEvents,
        filter: getComputedStyle(document.querySelector('.sun-dapple')).filter,
        canvases: document.querySelectorAll('.bg-effect-canvas').length,
      });`);
    expect(overlay).toEqual({ slat: '48px', zIndex: '4', pointerEvents: 'none', filter: 'url("#fx-wind")', canvases: 0 });
    expect((await seen()).readout).toBeNull();
    await keepScreenshot('app-effects-sunlight.png');
  });
});
