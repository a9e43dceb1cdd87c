// The flower engine in the built interface: loaded only on first use, the
// same drawing bytes in the page and in its garden worker as in the native
// engine, and the band worker drawing on a transferred canvas.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { gardenOptions } from '../../ui/flowers/gardenProtocol';
import { gardenFixture, nativeFloraCli } from '../../ui/flowers/gardenFixture.test-support';
import { REPO_ROOT, type App } from './harness';
import { usePageSession } from './fileSession';
import { bandCanvasInkedPixels, pageDataUrlSha, pageGardenRasterAgainstSvg, pageGardenSha, pageLentDrawings, startupChunks } from './flowerPage';

const { harness } = usePageSession();
let app: App | undefined;

afterEach(async () => {
  if (app) expect(app.errors).toEqual([]);
  await app?.close();
  app = undefined;
});

const nativeSha = () =>
  createHash('sha256')
    .update(execFileSync(nativeFloraCli, ['data-url', JSON.stringify(gardenOptions(gardenFixture))], { encoding: 'utf8', maxBuffer: 1 << 26 }))
    .digest('hex');

describe('the flower engine in the page', () => {
  it('is not part of the start-up bundle', () => {
    // The engine's binding names survive minification; they mark its chunks.
    const dist = path.join(REPO_ROOT, 'dist');
    const engineChunks = (files: string[]) => files.filter((f) => readFileSync(f, 'utf8').includes('floraNew'));
    const all = readdirSync(path.join(dist, 'assets')).map((f) => path.join(dist, 'assets', f)).filter((f) => f.endsWith('.js'));
    expect(engineChunks(all).length).toBeGreaterThan(0);
    const startup = startupChunks(dist);
    expect(startup.length).toBeGreaterThan(1);
    expect(engineChunks(startup)).toEqual([]);
  });

  it('draws the same bytes in the page and in its garden worker as the native engine', async () => {
    app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    const { page } = app;
    await page.waitForFunction(() => window.__quilloraApp !== undefined);
    const want = nativeSha();
    expect(await page.evaluate(pageDataUrlSha, gardenOptions(gardenFixture))).toBe(want);
    expect(await page.evaluate(pageGardenSha, gardenFixture)).toBe(want);
  });

  it("draws a garden's raster in its worker as its SVG shows it", async () => {
    app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    const { page } = app;
    await page.waitForFunction(() => window.__quilloraApp !== undefined);
    const found = await page.evaluate(pageGardenRasterAgainstSvg, gardenFixture);
    if (typeof found === 'string') throw new Error(found);
    expect(found.inked).toBeGreaterThan(found.pixels / 50);
    // Edges are smoothed a little differently; a missing, moved or wrongly painted shape differs far more.
    expect(found.differing).toBeLessThan(found.inked / 100);
    expect(found.mean).toBeLessThan(1);
  });

  it('answers a garden in an unknown style with null and a warning', async () => {
    app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    const { page } = app;
    await page.waitForFunction(() => window.__quilloraApp !== undefined);
    const warning = page.waitForEvent('console', (msg) => msg.type() === 'warning' && msg.text().startsWith('flora garden failed:'));
    expect(await page.evaluate(pageGardenSha, { ...gardenFixture, style: 'nope' })).toBe('no garden');
    expect((await warning).text()).toContain('Error: flora: unknown style "nope". Known: delft, tovrel');
  });

  it('draws a garden carved by a mask’s test and a material’s own paint, the same for the same seed', async () => {
    app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    const { page } = app;
    await page.waitForFunction(() => window.__quilloraApp !== undefined);
    const drawn = await page.evaluate(pageLentDrawings);
    expect(drawn.masked).toBe(drawn.shapes);
    expect(drawn.maskedAgain).toBe(drawn.masked);
    expect(drawn.masked).not.toBe(drawn.whole);
    expect(drawn.stampedAgain).toBe(drawn.stamped);
    expect(drawn.stampedPixels).toBeGreaterThan(500);
    expect(drawn.failures).toEqual(["flora: a mask's test failed: no map here", 'flora: material "stamp" failed to paint: out of ink']);
  });

  it('grows a band on a transferred canvas in the band worker', async () => {
    app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    const { page } = app;
    await page.waitForFunction(() => window.__quilloraApp !== undefined);
    await expect.poll(() => page.evaluate(bandCanvasInkedPixels)).toBeGreaterThan(100);
  });
});
