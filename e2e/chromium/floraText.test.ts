// The flowers beside the text in the built interface, with the real engine
// and band worker: margin gardens only beside the text column, and flower
// bands grown near the viewport, regrown when the text moves.
import path from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { openDocument, RESULTS_DIR, startHarness, type App, type Harness } from './harness';
import { grownBands, marginInk, paragraphs } from './floraPage';

let harness: Harness;
let app: App | undefined;

beforeAll(async () => {
  harness = await startHarness();
});

afterAll(async () => {
  await harness?.close();
});

afterEach(async () => {
  if (app) expect(app.errors).toEqual([]);
  await app?.close();
  app = undefined;
});

/** Imports paragraphs until the editor's content is between 3000 and 3120 px high; its height. */
async function documentOf3100(page: App['page']): Promise<number> {
  let lines = 60;
  for (let round = 0; round < 8; round++) {
    await page.evaluate((t) => window.__quilloraApp!.store.getState().importDoc(t), await page.evaluate(paragraphs, lines));
    await page.locator('.cm-content').waitFor();
    const height = await page.evaluate(() => document.querySelector<HTMLElement>('.editor-host .cm-content')!.offsetHeight);
    if (height > 3000 && height < 3120) return height;
    lines = Math.max(1, Math.round((lines * 3060) / height) + (round > 2 ? (height > 3060 ? -1 : 1) : 0));
  }
  throw new Error('no document of about 3100 px');
}

/**
 * Opens a short document at 1600 × 1000 and turns the margin flowers on
 * (reach 0) in one step with the given growth speed and view mode.
 */
async function openWithMargins(choice: { speed?: number; mode?: 'mindmap' } = {}): Promise<App['page']> {
  app = await openDocument(harness, paragraphs(20), 1000);
  const { page } = app;
  await page.setViewportSize({ width: 1600, height: 1000 });
  await page.evaluate(({ speed, mode }) => {
    const s = window.__quilloraApp!.store.getState();
    s.setBgEffect('flora');
    s.setBgFloraIntrude(0);
    if (speed !== null) s.setBgEffectSpeed(speed);
    if (mode !== null) s.setMode(mode);
  }, { speed: choice.speed ?? null, mode: choice.mode ?? null });
  return page;
}

describe('flowers in the editor margins', () => {
  it('draw only beside the text column, and a speed change alone redraws them finished at once', async () => {
    const page = await openWithMargins({ speed: 200 });
    await expect.poll(() => page.evaluate(() => window.__quilloraApp!.flora.margins().progress)).toBe(1);
    const ink = await page.evaluate(marginInk);
    expect(ink).toMatchObject({ column: 0, strips: 2 });
    expect(ink).toHaveProperty('left', expect.any(Number));
    const { left, right } = ink as { left: number; right: number };
    expect(left).toBeGreaterThan(500);
    expect(right).toBeGreaterThan(500);
    await page.screenshot({ path: path.join(RESULTS_DIR, 'flora-margins.png') });

    const before = await page.evaluate(() => window.__quilloraApp!.flora.margins());
    expect(before.growthFrames).toBeGreaterThan(0);
    await page.evaluate(() => window.__quilloraApp!.store.getState().setBgEffectSpeed(100));
    await expect.poll(() => page.evaluate(() => window.__quilloraApp!.flora.margins().redraws)).toBeGreaterThan(before.redraws);
    const after = await page.evaluate(() => window.__quilloraApp!.flora.margins());
    expect(after).toMatchObject({ progress: 1, growthFrames: before.growthFrames });
    expect(await page.evaluate(marginInk)).toMatchObject({ column: 0, strips: 2 });
  });

  it('at a new strip size show the finished gardens drawn by the band worker', async () => {
    const page = await openWithMargins();
    await expect.poll(() => page.evaluate(() => window.__quilloraApp!.flora.margins().progress), { timeout: 30_000 }).toBe(1);
    const before = await page.evaluate(() => window.__quilloraApp!.flora.margins());
    // Narrower strips: both gardens are of a size not grown before.
    await page.evaluate(() => {
      const sheet = document.createElement('style');
      sheet.textContent = '.editor-host { padding-right: 64px; }';
      document.head.append(sheet);
    });
    await expect.poll(() => page.evaluate(() => window.__quilloraApp!.flora.margins().redraws)).toBeGreaterThan(before.redraws);
    await expect.poll(() => page.evaluate(() => window.__quilloraApp!.flora.margins().progress)).toBe(1);
    const after = await page.evaluate(() => window.__quilloraApp!.flora.margins());
    expect(after.strips).not.toEqual(before.strips);
    expect(after.workerPictures).toBe(before.workerPictures + 2);
    expect(after.growthFrames).toBe(before.growthFrames);
    const ink = await page.evaluate(marginInk);
    expect(ink).toMatchObject({ column: 0, strips: 2 });
    const { left, right } = ink as { left: number; right: number };
    expect(left).toBeGreaterThan(500);
    expect(right).toBeGreaterThan(500);
  });

  it('read the strips once after a burst of resizes', async () => {
    const page = await openWithMargins();
    await expect.poll(() => page.evaluate(() => window.__quilloraApp!.flora.margins().strips?.length ?? -1)).toBe(2);
    const before = await page.evaluate(() => window.__quilloraApp!.flora.margins().resizePolls);
    await page.evaluate(() => {
      for (let k = 0; k < 20; k++) window.dispatchEvent(new Event('resize'));
    });
    await expect.poll(() => page.evaluate(() => window.__quilloraApp!.flora.margins().resizePolls)).toBeGreaterThan(before);
    expect(await page.evaluate(() => window.__quilloraApp!.flora.margins().resizePolls)).toBe(before + 1);
  });

  it('stay clear with no editor shown, and come back with it', async () => {
    const page = await openWithMargins({ speed: 200, mode: 'mindmap' });
    await page.locator('.cm-content').waitFor({ state: 'detached' });
    const clear = await page.evaluate(() => {
      const canvas = document.querySelector<HTMLCanvasElement>('canvas.bg-effect-flora')!;
      if (canvas.width === 0 || canvas.height === 0) return 0;
      const pixels = canvas.getContext('2d')!.getImageData(0, 0, canvas.width, canvas.height).data;
      let inked = 0;
      for (let k = 3; k < pixels.length; k += 4) if (pixels[k]! > 0) inked++;
      return inked;
    });
    expect(clear).toBe(0);
    expect(await page.evaluate(() => window.__quilloraApp!.flora.margins().strips)).toBeNull();
    await page.evaluate(() => window.__quilloraApp!.store.getState().setMode('editor'));
    await expect.poll(() => page.evaluate(() => window.__quilloraApp!.flora.margins().strips?.length ?? -1)).toBe(2);
  });
});

describe('flower bands around the text', () => {
  // Growing three bands takes the band worker many seconds on a busy machine.
  const BAND_GROWTH_WAIT = 60_000;
  const BAND_TEST_TIMEOUT = 240_000;

  it('grow near the viewport, follow a scroll, and regrow a band when a line is typed', async () => {
    // A viewport tall enough that the editor renders all of bands 0 and 1 at the top.
    app = await openDocument(harness, '', 1700);
    const { page } = app;
    await page.setViewportSize({ width: 1600, height: 1700 });
    const height = await documentOf3100(page);
    await page.evaluate(() => {
      const s = window.__quilloraApp!.store.getState();
      s.setBgEffect('flora');
      s.setBgFloraIntrude(50);
    });
    // Band 2, below the view, grows too although the editor has not drawn all
    // of its lines: around where its height map places them.
    const settled = () => page.evaluate(() => window.__quilloraApp!.flora.bands()[0]!.bands.map((b) => [b.index, b.grown && b.pending === null, b.estimated]));
    await expect.poll(settled, { timeout: BAND_GROWTH_WAIT }).toEqual([
      [0, true, false],
      [1, true, false],
      [2, true, true],
    ]);
    const top = await page.evaluate(() => {
      const scroller = document.querySelector('.editor-host .cm-scroller')!;
      const content = document.querySelector('.editor-host .cm-content')!;
      const gaps = [...content.querySelectorAll(':scope > .cm-gap')].map((el) => el.getBoundingClientRect().top - content.getBoundingClientRect().top);
      return { client: scroller.clientHeight, gaps };
    });
    expect(top.client).toBeGreaterThan(1000);
    expect(top.gaps.some((y) => y > 2000 && y < 3000)).toBe(true);
    // For the picture only: the worker animates each band's growth for 3.2 s, and
    // headless Chromium shows a worker's canvas frames once the page itself
    // draws again (a small scroll).
    await page.waitForTimeout(4000);
    await page.evaluate(() => (document.querySelector('.editor-host .cm-scroller')!.scrollTop = 30));
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(RESULTS_DIR, 'flora-bands-top.png') });

    await page.evaluate(() => {
      const scroller = document.querySelector('.editor-host .cm-scroller')!;
      scroller.scrollTop = scroller.scrollHeight;
    });
    // Band 2 regrows around its lines once the editor draws them.
    await expect
      .poll(async () => (await settled()).map(([index, grown, estimated]) => [index, grown, index === 2 ? estimated : 'either']), { timeout: BAND_GROWTH_WAIT })
      .toEqual([
        [0, true, 'either'],
        [1, true, 'either'],
        [2, true, false],
      ]);
    // The last band is under 120 px high: it has no band at all.
    expect(height - 3000).toBeLessThan(120);
    const layer = await page.evaluate(() => window.__quilloraApp!.flora.bands()[0]!);
    expect(layer.bands.map((b) => b.index)).not.toContain(3);
    // One grown picture per band (a band that grew again may still fade its old one out).
    expect(await page.locator('.cm-flora-band.grown:not(.leaving)').count()).toBe(3);
    await page.waitForTimeout(4000);
    await page.screenshot({ path: path.join(RESULTS_DIR, 'flora-bands-end.png') });

    // Words typed on a line in band 2 move the text of band 2 only.
    const old = layer.bands.find((b) => b.index === 2)!.job!;
    const others = layer.bands.filter((b) => b.index !== 2).map((b) => b.job);
    const spot = await page.evaluate(() => {
      const content = document.querySelector('.editor-host .cm-content')!;
      const top = content.getBoundingClientRect().top;
      const line = [...content.querySelectorAll('.cm-line')].filter((el) => el.textContent).at(-1)!;
      const r = line.getBoundingClientRect();
      return { x: r.left + 5, y: r.top + r.height / 2, at: r.top - top };
    });
    expect(spot.at).toBeGreaterThan(2000);
    await page.mouse.click(spot.x, spot.y);
    await page.keyboard.press('End');
    await page.keyboard.type(' and more');
    const typed = Date.now();
    await expect
      .poll(() => page.evaluate(() => window.__quilloraApp!.flora.bands()[0]!.bands.find((b) => b.index === 2)!.job), { timeout: BAND_GROWTH_WAIT })
      .not.toBe(old);
    console.log(`band 2 regrown ${Date.now() - typed} ms after the last key`);
    expect(await page.locator(`.cm-flora-band[data-job="${old}"]`).getAttribute('class')).toContain('leaving');
    await page.locator(`.cm-flora-band[data-job="${old}"]`).waitFor({ state: 'detached' });
    const now = await page.evaluate(() => window.__quilloraApp!.flora.bands()[0]!);
    expect(now.bands.filter((b) => b.index !== 2).map((b) => b.job)).toEqual(others);
  }, BAND_TEST_TIMEOUT);

  it('disappear, layer hidden, when reach 0 or another effect is chosen', async () => {
    app = await openDocument(harness, '', 1000);
    const { page } = app;
    await page.evaluate((t) => window.__quilloraApp!.store.getState().importDoc(t), await page.evaluate(paragraphs, 40));
    await page.evaluate(() => {
      const s = window.__quilloraApp!.store.getState();
      s.setBgEffect('flora');
      s.setBgFloraIntrude(100);
    });
    await expect.poll(() => page.evaluate(grownBands)).toContain(0);
    await page.evaluate(() => window.__quilloraApp!.store.getState().setBgFloraIntrude(0));
    await expect.poll(() => page.evaluate(() => window.__quilloraApp!.flora.bands()[0]!)).toEqual({ shown: false, bands: [], canvases: [] });
    expect(await page.locator('.cm-flora-layer').evaluate((el) => getComputedStyle(el).display)).toBe('none');
  });
});
