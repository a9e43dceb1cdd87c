// The background effects in the built interface: the canvas of snow, leaves
// and waves and the sunlight overlay, read through the automation handle and
// the page's styles; the Effects section opened from the View menu.
import path from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { openDocument, RESULTS_DIR, type App } from './harness';
import { usePageSession } from './fileSession';

const { harness } = usePageSession();
let app: App | undefined;

afterEach(async () => {
  if (app) expect(app.errors).toEqual([]);
  await app?.close();
  app = undefined;
});

const text = '# Notes\n\nSome text to see the effect over.\n\n- [ ] a task\n- a point\n';

async function open(width: number, height: number): Promise<App> {
  app = await openDocument(harness, text, height);
  await app.page.setViewportSize({ width, height });
  return app;
}

const setEffect = (a: App, effect: string, amount?: number) =>
  a.page.evaluate(
    ([e, n]) => {
      const s = window.__quilloraApp!.store.getState();
      s.setBgEffect(e as string);
      if (n !== null) s.setBgEffectAmount(n as number);
    },
    [effect, amount ?? null] as const,
  );

const readout = (a: App) => a.page.evaluate(() => window.__quilloraApp!.ambientEffect());

/** The layer's stacking, pointer rule, position, assistive-technology flag and place after the view. */
const layerOf = (a: App, selector: string) =>
  a.page.evaluate((sel) => {
    const layer = document.querySelector<HTMLElement>(sel)!;
    const style = getComputedStyle(layer);
    const centre = document.elementFromPoint(window.innerWidth / 2, window.innerHeight / 2);
    return {
      zIndex: style.zIndex,
      pointerEvents: style.pointerEvents,
      position: style.position,
      ariaHidden: layer.getAttribute('aria-hidden'),
      afterView: layer.previousElementSibling?.classList.contains('view') ?? false,
      // A point of the window still belongs to the content below.
      pointReachesBelow: centre !== null && !layer.contains(centre),
    };
  }, selector);

const overLayer = { zIndex: '4', pointerEvents: 'none', position: 'fixed', ariaHidden: 'true', afterView: true, pointReachesBelow: true };

describe('the canvas effects', () => {
  it('snow in a 1280 × 800 window: 64 flakes on a full-window canvas that takes no pointer event; a resize makes them anew', async () => {
    const a = await open(1280, 800);
    await setEffect(a, 'snow');
    await expect.poll(() => readout(a)).toEqual({ effect: 'snow', particles: 64, waveLayers: 0 });
    await expect(layerOf(a, 'canvas.bg-effect-canvas')).resolves.toEqual(overLayer);
    const backing = await a.page.evaluate(() => {
      const canvas = document.querySelector('canvas.bg-effect-canvas') as HTMLCanvasElement;
      return [canvas.width, canvas.height];
    });
    expect(backing).toEqual([1280, 800]);
    // White snow is seen over the dark theme.
    await a.page.evaluate(() => window.__quilloraApp!.store.getState().setEditorThemeMode('dark'));
    await a.page.screenshot({ path: path.join(RESULTS_DIR, 'effects-snow.png') });
    await a.page.setViewportSize({ width: 640, height: 400 });
    await expect.poll(() => readout(a)).toEqual({ effect: 'snow', particles: 16, waveLayers: 0 });
  });

  it.each([
    ['leaves-green', 7, 35],
    ['leaves-autumn', 10, 50],
  ])('%s at amount %i: %i leaves', async (effect, amount, leaves) => {
    const a = await open(1280, 800);
    await setEffect(a, effect, amount);
    await expect.poll(() => readout(a)).toEqual({ effect, particles: leaves, waveLayers: 0 });
    await a.page.screenshot({ path: path.join(RESULTS_DIR, `effects-${effect}.png`) });
  });

  it('waves at amount 4: 4 layers; choosing none removes the canvas', async () => {
    const a = await open(1280, 800);
    await setEffect(a, 'waves', 4);
    await expect.poll(() => readout(a)).toEqual({ effect: 'waves', particles: 0, waveLayers: 4 });
    await a.page.screenshot({ path: path.join(RESULTS_DIR, 'effects-waves.png') });
    await setEffect(a, 'none');
    await expect.poll(() => a.page.locator('.bg-effect-canvas').count()).toBe(0);
    await expect(readout(a)).resolves.toBeNull();
  });
});

describe('the sunlight overlay', () => {
  it('amount 4 at scale 100 makes stripes every 48 px; the overlay takes no pointer event and no canvas runs', async () => {
    const a = await open(1280, 800);
    await setEffect(a, 'sunlight', 4);
    await a.page.locator('.sunlight-overlay').waitFor();
    const vars = await a.page.evaluate(() => {
      const style = getComputedStyle(document.querySelector('.sunlight-overlay')!);
      return ['--fx-slat', '--fx-dapple', '--fx-billow', '--fx-drift'].map((name) => style.getPropertyValue(name).trim());
    });
    expect(vars).toEqual(['48px', '1', '8.00s', '26.00s']);
    await expect(layerOf(a, '.sunlight-overlay')).resolves.toEqual({ ...overLayer, position: 'fixed' });
    const parts = await a.page.evaluate(() => ({
      children: [...document.querySelector('.sunlight-overlay')!.children].map((el) => el.getAttribute('class')),
      filter: getComputedStyle(document.querySelector('.sun-dapple')!).filter,
      turbulence: document.querySelectorAll('#fx-wind feTurbulence animate, #fx-wind feDisplacementMap animate').length,
    }));
    expect(parts).toEqual({ children: ['sun-glow', 'sun-bounce', 'sun-blinds', 'sun-dapple', 'sun-defs'], filter: 'url("#fx-wind")', turbulence: 2 });
    await expect(readout(a)).resolves.toBeNull();
    await expect(a.page.locator('.bg-effect-canvas').count()).resolves.toBe(0);
    await a.page.screenshot({ path: path.join(RESULTS_DIR, 'effects-sunlight.png') });
  });
});

describe('the Effects section', () => {
  const rowKeys = (a: App) =>
    a.page.evaluate(() => [...document.querySelectorAll<HTMLElement>('.effects-manager > .setting-row')].map((row) => row.dataset.row));
  const shown = (a: App) =>
    a.page.evaluate(() =>
      ['fx.amount', 'fx.speed', 'fx.scale', 'fx.opacity'].map((key) => document.querySelector(`.setting-row[data-row="${key}"] .setting-range-val`)?.textContent),
    );
  const choose = (a: App, effect: string) => a.page.locator(`.setting-row[data-row="fx.effect"] button[data-value="${effect}"]`).click();

  it('View › Effects › Effect settings… opens it; flora shows 7, 45 %, 155 %, 40 %; the rows follow the effect', async () => {
    const a = await open(1280, 800);
    await a.page.locator('.menubar-menu[data-menu="view"] > .menubar-menu-title').click();
    await a.page.locator('.menubar-submenu[data-id="settings.section.effects"]').hover();
    await a.page.locator('.menubar-item[data-id="fx.openSettings"]').click();
    await expect(a.page.locator('.settings-header h2').textContent()).resolves.toBe('Effects');
    await expect(rowKeys(a)).resolves.toEqual(['fx.effect', 'fx.floraStyle']);
    await choose(a, 'flora');
    await expect(shown(a)).resolves.toEqual(['7', '45%', '155%', '40%']);
    await expect(rowKeys(a)).resolves.toEqual(['fx.effect', 'fx.floraIntrude', 'fx.floraStyle', 'fx.amount', 'fx.speed', 'fx.scale', 'fx.opacity']);
    await a.page.screenshot({ path: path.join(RESULTS_DIR, 'effects-section-flora.png') });
    await choose(a, 'snow');
    await expect(shown(a)).resolves.toEqual(['4', '100%', '100%', '70%']);
    await expect(rowKeys(a)).resolves.toEqual(['fx.effect', 'fx.floraStyle', 'fx.amount', 'fx.speed', 'fx.scale', 'fx.opacity']);
    // The snow runs under the open dialog, at the amount the slider sets.
    await a.page.locator('.setting-row[data-row="fx.amount"] input[type="range"]').fill('10');
    await expect.poll(() => readout(a)).toEqual({ effect: 'snow', particles: 160, waveLayers: 0 });
  });
});
