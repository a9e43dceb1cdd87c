// Stickers in the built interface: the library filled through the settings
// section's file input, the layer over the editor's empty space, and a
// storage that refuses the library.
import { afterEach, describe, expect, it } from 'vitest';
import { solidPng } from '../app/png';
import { openDocument, type App } from './harness';
import { usePageSession } from './fileSession';

const { harness } = usePageSession();
let app: App | undefined;

afterEach(async () => {
  if (app) expect(app.errors).toEqual([]);
  await app?.close();
  app = undefined;
});

/** A line far wider than the editor: no room after it. */
const LONG = 'All work and no play makes a long line that fills the editor from side to side. '.repeat(4).trim();
/** The only room: four blank lines between two full lines. */
const FOUR_BLANKS = [LONG, '', '', '', '', LONG].join('\n');

const picture = (name: string, rgb: [number, number, number] = [200, 80, 120]) => ({
  name,
  mimeType: 'image/png',
  buffer: solidPng(24, 24, rgb),
});

/** Opens the document with 20 px lines, and the settings at the stickers section. */
async function openStickers(text: string): Promise<App> {
  const a = await openDocument(harness, text);
  await a.page.evaluate(() => {
    const state = window.__quilloraApp!.store.getState();
    state.setEditorFontSize(10);
    state.setEditorLineHeight(2);
  });
  await a.page.locator('.menubar-menu[data-menu="file"] > .menubar-menu-title').click();
  await a.page.locator('.menubar-item[data-id="file.settings"]').click();
  await a.page.locator('.settings-nav-item[data-section="stickers"]').click();
  return a;
}

const fileInput = (a: App) => a.page.locator('.sticker-toolbar input[type="file"]');
const library = (a: App) => a.page.evaluate(() => window.__quilloraApp!.store.getState().stickers.map((s) => s.name));

describe('stickers', () => {
  it('two pictures in a document whose only room is four blank lines: one sticker, 49 to 60 px wide', async () => {
    app = await openStickers(FOUR_BLANKS);
    await app.page.locator('[data-row="stk.enable"] [role="switch"]').click();
    await fileInput(app).setInputFiles([picture('rose.png'), picture('leaf.png', [40, 160, 60])]);
    await expect.poll(() => app!.page.locator('.sticker-cell').count()).toBe(2);
    expect(await library(app)).toEqual(['rose', 'leaf']);
    await app.page.locator('.modal-close').click();
    await expect.poll(() => app!.page.locator('.sticker-img').count()).toBe(1);
    const sticker = await app.page.locator('.sticker-img').evaluate((img) => {
      const layer = img.parentElement!;
      const style = getComputedStyle(layer);
      return {
        width: (img as HTMLImageElement).offsetWidth,
        layer: [layer.className, layer.getAttribute('aria-hidden'), style.pointerEvents, style.zIndex],
        draggable: (img as HTMLImageElement).draggable,
        alt: img.getAttribute('alt'),
      };
    });
    expect(sticker.width).toBeGreaterThanOrEqual(49);
    expect(sticker.width).toBeLessThanOrEqual(60);
    expect(sticker.layer).toEqual(['sticker-layer', 'true', 'none', '5']);
    expect(sticker).toMatchObject({ draggable: false, alt: '' });
    // Switched off: no layer at all.
    await app.page.evaluate(() => window.__quilloraApp!.store.getState().setStickersEnabled(false));
    await expect.poll(() => app!.page.locator('.sticker-layer').count()).toBe(0);
  });

  it('a sticker scrolled out of the editor is not drawn, and returns when scrolled back', async () => {
    app = await openDocument(harness, [FOUR_BLANKS, ...Array<string>(80).fill(LONG)].join('\n'));
    await app.page.evaluate((url) => {
      const state = window.__quilloraApp!.store.getState();
      state.addStickers([{ id: 'one', name: 'one', dataUrl: url }]);
      state.setStickersEnabled(true);
    }, `data:image/png;base64,${solidPng(24, 24, [90, 90, 200]).toString('base64')}`);
    await expect.poll(() => app!.page.locator('.sticker-img').count()).toBe(1);
    const scrollTo = (top: number) => app!.page.locator('.cm-scroller').evaluate((el, y) => el.scrollTo(0, y), top);
    await scrollTo(1e6);
    await expect.poll(() => app!.page.locator('.sticker-img').count()).toBe(0);
    await expect(app.page.locator('.sticker-layer').count()).resolves.toBe(1);
    await scrollTo(0);
    await expect.poll(() => app!.page.locator('.sticker-img').count()).toBe(1);
  });

  it('five pictures with four free places add the first four', async () => {
    app = await openStickers('# Notes\n');
    await app.page.evaluate(() => {
      const old = Array.from({ length: 56 }, (_, i) => ({ id: `old${i}`, name: `old${i}`, dataUrl: 'data:image/png;base64,AAAA' }));
      window.__quilloraApp!.store.getState().addStickers(old);
    });
    await fileInput(app).setInputFiles(['1', '2', '3', '4', '5'].map((n) => picture(`${n}.png`)));
    await expect.poll(() => library(app!).then((names) => names.length)).toBe(60);
    expect((await library(app)).slice(56)).toEqual(['1', '2', '3', '4']);
    await expect(app.page.locator('[data-row="stk.library"] .setting-desc').textContent()).resolves.toBe(
      '60 of 60 stickers. PNG with transparency looks best.',
    );
    await fileInput(app).setInputFiles([picture('6.png')]);
    await expect.poll(() => app!.page.locator('.theme-import-error').textContent()).toBe('The library is full (60). Remove some stickers first.');
  });

  it('files that are not pictures: a message and no change', async () => {
    app = await openStickers('# Notes\n');
    await fileInput(app).setInputFiles([{ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('hello') }]);
    await expect.poll(() => app!.page.locator('.theme-import-error').textContent()).toBe('No image files were selected.');
    expect(await library(app)).toEqual([]);
  });

  it('a storage that refuses the library: the quota message, and nothing changes', async () => {
    app = await openStickers('# Notes\n');
    await fileInput(app).setInputFiles([picture('first.png')]);
    await expect.poll(() => library(app!)).toEqual(['first']);
    const stored = await app.page.evaluate(() => localStorage.getItem('quillora.stickers'));
    await app.page.evaluate(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key: string, value: string) {
        if (key === 'quillora.stickers') throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        setItem.call(this, key, value);
      };
    });
    await fileInput(app).setInputFiles([picture('second.png')]);
    await expect
      .poll(() => app!.page.locator('.theme-import-error').textContent())
      .toBe('Couldn’t save — browser storage is full. Try removing some stickers or using smaller images.');
    expect(await library(app)).toEqual(['first']);
    expect(await app.page.locator('.sticker-cell').count()).toBe(1);
    expect(await app.page.evaluate(() => localStorage.getItem('quillora.stickers'))).toBe(stored);
  });
});
