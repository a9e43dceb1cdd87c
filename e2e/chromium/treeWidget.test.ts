// The map in the tree widget: the renderer choice, the delayed write-back
// (timed by the page's controlled clock), tasks, pan and zoom, decorations,
// folds both ways, image export, and input-method Enter.
import path from 'node:path';
import { writeFile } from 'node:fs/promises';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { pngInk } from '../app/png';
import { createFileHost, type FileHost } from './fileHost';
import { openDocument, RESULTS_DIR, startHarness, type App, type Harness } from './harness';
import { markdown } from './mapPage';
import { beginEditing, mapTransform, showInTreeWidget, TOPICS } from './treeWidgetPage';

let harness: Harness;
let app: App | undefined;
let clockHeld = false;

beforeAll(async () => {
  harness = await startHarness();
});
afterAll(async () => {
  await harness?.close();
});
afterEach(async () => {
  if (app) expect(app.errors).toEqual([]);
  // The clock belongs to the browser, which the next tests share: it runs on from here.
  if (clockHeld) await app?.page.clock.resume();
  clockHeld = false;
  await app?.close();
  app = undefined;
});

const DOC = ['# Plan', '', '## Work', '', '- [/] Draft the letter', '- Mail', '    - Stamps', '', '## Home', '', '- Garden', '- Shed', ''].join('\n');

async function openTreeWidget(text = DOC, direction = 'side'): Promise<App> {
  const opened = await openDocument(harness, text);
  await showInTreeWidget(opened, direction);
  return opened;
}

/** Puts the page on a controlled clock that stands still until the test moves it. */
async function holdClock(a: App): Promise<void> {
  clockHeld = true;
  await a.page.clock.install();
  await a.page.clock.pauseAt((await a.page.evaluate(() => Date.now())) + 1000);
}

const topic = (a: App, text: string) => a.page.locator(TOPICS, { hasText: text }).first();

describe('renderer choice', () => {
  it('shows the tree widget for the side layout and the graph canvas for radial', async () => {
    app = await openTreeWidget();
    const shown = () =>
      app!.page.evaluate(() => ({
        treeWidget: document.querySelectorAll('.mindmap-host me-tpc').length,
        canvas: document.querySelectorAll('.mindmap-host .rf-mind-node').length,
      }));
    expect(await shown()).toEqual({ treeWidget: 8, canvas: 0 });
    await app.page.screenshot({ path: path.join(RESULTS_DIR, 'tree-widget-side.png') });
    await app.page.evaluate(() => window.__quilloraApp!.store.getState().setDocMindType('radial'));
    await expect.poll(shown).toEqual({ treeWidget: 0, canvas: 8 });
    await app.page.evaluate(() => window.__quilloraApp!.store.getState().setDocMindType('side'));
    await expect.poll(shown).toEqual({ treeWidget: 8, canvas: 0 });
  });
});

describe('write-back', () => {
  it('writes a renamed topic 150 ms after the edit: not at 100 ms, there at 200 ms', async () => {
    app = await openTreeWidget();
    await beginEditing(app, 'Work');
    await app.page.keyboard.press('Control+a');
    await app.page.keyboard.type('Career');
    await holdClock(app);
    await app.page.keyboard.press('Enter');
    await app.page.clock.runFor(100);
    expect(await markdown(app)).toBe(DOC);
    await app.page.clock.runFor(100);
    expect(await markdown(app)).toBe(DOC.replace('## Work', '## Career'));
  });

  it('Ctrl+Z within 150 ms writes the edit first, then undoes it', async () => {
    app = await openTreeWidget();
    await beginEditing(app, 'Garden');
    await app.page.keyboard.press('Control+a');
    await app.page.keyboard.type('Orchard');
    await holdClock(app);
    await app.page.keyboard.press('Enter');
    await app.page.keyboard.press('Control+z');
    const state = () => app!.page.evaluate(() => ({ body: window.__quilloraApp!.store.getState().markdown, redo: window.__quilloraApp!.store.getState().redoStack }));
    expect(await state()).toEqual({ body: DOC, redo: [DOC.replace('- Garden', '- Orchard')] });
    await app.page.clock.runFor(1000);
    await expect.poll(() => topic(app!, 'Garden').count()).toBe(1);
    expect(await markdown(app)).toBe(DOC);
  });

  it('a "doing" task box becomes "done" without opening the editing box; the body follows 150 ms later', async () => {
    app = await openTreeWidget();
    await holdClock(app);
    await app.page.locator('.mindmap-host .md-check--doing').click();
    expect(await app.page.locator('.mindmap-host .md-check').getAttribute('class')).toBe('md-check md-check--done');
    expect(await app.page.locator('#input-box').count()).toBe(0);
    expect(await markdown(app)).toBe(DOC);
    await app.page.clock.runFor(150);
    expect(await markdown(app)).toBe(DOC.replace('[/]', '[x]'));
  });
});

describe('a document opened right after an edit', () => {
  let files: FileHost;
  beforeAll(async () => {
    files = await createFileHost();
  });
  afterAll(async () => {
    await files?.remove();
  });

  it('keeps the edit in the old document and leaves the new one as it is on disk', async () => {
    const [first, second] = [files.file('first.md'), files.file('second.md')];
    await writeFile(first, DOC);
    await writeFile(second, '# Second\n\n- Untouched\n');
    app = await harness.openApp({ files, answers: { take_opened_file: { value: null } } });
    await app.page.evaluate(() => {
      localStorage.clear();
      localStorage.setItem('quillora.windowMode', 'tab');
      localStorage.setItem('quillora.startWithExample', 'false');
    });
    await app.page.reload();
    await app.page.waitForFunction(() => window.__quilloraApp !== undefined);
    await app.page.evaluate((file) => window.__quilloraApp!.files.openFile(file), first);
    await showInTreeWidget(app);
    await beginEditing(app, 'Shed');
    await app.page.keyboard.press('Control+a');
    await app.page.keyboard.type('Barn');
    await holdClock(app);
    await app.page.keyboard.press('Enter');
    await app.page.evaluate((file) => window.__quilloraApp!.files.openFile(file), second);
    await app.page.clock.runFor(1000);
    const tabs = await app.page.evaluate(() =>
      window.__quilloraApp!.store
        .getState()
        .tabs.map((tab: { filePath: string | null; markdown: string }) => [tab.filePath?.slice(tab.filePath.lastIndexOf('/') + 1), tab.markdown]),
    );
    expect(await markdown(app)).toBe('# Second\n\n- Untouched\n');
    expect(tabs).toEqual([
      ['first.md', DOC.replace('- Shed', '- Barn')],
      ['second.md', '# Second\n\n- Untouched\n'],
    ]);
  });
});

describe('pan and zoom', () => {
  it('zooms one notch from 3.9 to 4 and no further', async () => {
    app = await openTreeWidget();
    await app.page.mouse.move(500, 300);
    for (let notch = 0; notch < 12; notch++) await app.page.mouse.wheel(0, -100);
    await expect.poll(async () => (await mapTransform(app!)).zoom).toBeCloseTo(1.12 ** 12, 4);
    expect(1.12 ** 12).toBeCloseTo(3.9, 1);
    await app.page.mouse.wheel(0, -100);
    await expect.poll(async () => (await mapTransform(app!)).zoom).toBe(4);
    // A further notch, handed to the page synchronously: nothing changes.
    const prevented = await app.page.evaluate(() => {
      const notch = new WheelEvent('wheel', { deltaY: -100, clientX: 500, clientY: 300, bubbles: true, cancelable: true });
      document.querySelector('.mindmap-host .map-container')!.dispatchEvent(notch);
      return notch.defaultPrevented;
    });
    expect(prevented).toBe(true);
    expect((await mapTransform(app)).zoom).toBe(4);
  });

  it('pans a drag of 2 px right and 1 px down on paper, and a middle-button drag over a topic', async () => {
    app = await openTreeWidget();
    const start = await mapTransform(app);
    const host = (await app.page.locator('.mindmap-host').boundingBox())!;
    await app.page.mouse.move(host.x + 8, host.y + 8);
    await app.page.mouse.down();
    await app.page.mouse.move(host.x + 10, host.y + 9);
    await app.page.mouse.up();
    const dragged = await mapTransform(app);
    expect([dragged.x - start.x, dragged.y - start.y].map(Math.round)).toEqual([2, 1]);

    const box = (await topic(app, 'Work').boundingBox())!;
    await app.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await app.page.mouse.down({ button: 'middle' });
    await app.page.mouse.move(box.x + box.width / 2 - 30, box.y + box.height / 2 + 20, { steps: 3 });
    await app.page.mouse.up({ button: 'middle' });
    const panned = await mapTransform(app);
    expect([panned.x - dragged.x, panned.y - dragged.y].map(Math.round)).toEqual([-30, 20]);
    expect(await app.page.locator('.mindmap-host.panning').count()).toBe(0);
  });
});

describe('decorations and folds', () => {
  it('with circular depth 2 rounds the root and its children only', async () => {
    app = await openDocument(harness, DOC);
    await app.page.evaluate(() => window.__quilloraApp!.store.getState().setCircularBorderDepth(2));
    await showInTreeWidget(app);
    const circular = await app.page.evaluate(() =>
      Object.fromEntries(Array.from(document.querySelectorAll('.mindmap-host me-tpc'), (t) => [t.textContent!.trim(), t.classList.contains('ql-circular')])),
    );
    expect(circular).toEqual({
      Plan: true,
      Work: true,
      'Draft the letter': false,
      Mail: false,
      Stamps: false,
      Home: true,
      Garden: false,
      Shed: false,
    });
  });

  it('a fold on the map reaches the store and folds the heading in the editor; a fold set in the store folds the map', async () => {
    app = await openTreeWidget();
    await app.page.evaluate(() => window.__quilloraApp!.store.getState().setSplitView(true));
    await topic(app, 'Home').waitFor();
    await topic(app, 'Home').locator('xpath=following-sibling::me-epd').click();
    await expect.poll(() => app!.page.evaluate(() => [...window.__quilloraApp!.store.getState().foldedKeys])).toEqual(['ROOTheading:2:Home']);
    await expect.poll(() => topic(app!, 'Garden').count()).toBe(0);
    await expect.poll(() => app!.page.locator('.cm-line', { hasText: 'Home' }).locator('.cm-md-fold-tri.folded').count()).toBe(1);
    await expect(app.page.locator('.cm-line', { hasText: 'Garden' }).count()).resolves.toBe(0);
    expect(await markdown(app)).toBe(DOC);

    await app.page.evaluate(() => window.__quilloraApp!.store.getState().setFoldedKeys(new Set(['ROOTheading:2:Work'])));
    await expect.poll(() => topic(app!, 'Garden').count()).toBe(1);
    await expect.poll(() => topic(app!, 'Mail').count()).toBe(0);
  });
});

describe('image export', () => {
  const exportImage = (a: App, format: 'png' | 'svg') =>
    a.page.evaluate(async (f) => {
      const blob = await window.__quilloraApp!.mindmap.exportMindmapImage(f);
      const bytes = new Uint8Array(await blob!.arrayBuffer());
      let binary = '';
      for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return { type: blob!.type, base64: btoa(binary) };
    }, format);

  it('gives an SVG that starts with the XML declaration and a white rectangle, and a PNG twice its size', async () => {
    app = await openTreeWidget();
    const svg = await exportImage(app, 'svg');
    const text = Buffer.from(svg.base64, 'base64').toString('utf8');
    expect(svg.type).toBe('image/svg+xml');
    expect(text.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n<svg ')).toBe(true);
    expect(/<svg[^>]*>\s*<rect x="0" y="0" width="(\d+)" height="(\d+)" fill="#ffffff"/.test(text)).toBe(true);
    const [, width, height] = /<svg[^>]* width="(\d+)" height="(\d+)"/.exec(text)!.map(Number);
    expect(text).toContain('Draft the letter');
    expect(text).not.toContain('mind-elixir-toolbar rb');
    const png = await exportImage(app, 'png');
    expect(png.type).toBe('image/png');
    const ink = pngInk(Buffer.from(png.base64, 'base64'));
    expect([ink.width, ink.height]).toEqual([2 * width!, 2 * height!]);
    expect(ink.inked).toBeGreaterThan(1000);
    await writeFile(path.join(RESULTS_DIR, 'tree-widget-export.png'), Buffer.from(png.base64, 'base64'));
  });

  it('scales a PNG too large for a canvas down instead of giving a blank one', { timeout: 120_000 }, async () => {
    app = await openTreeWidget(generateOutline(2000));
    const png = await exportImage(app, 'png');
    const ink = pngInk(Buffer.from(png.base64, 'base64'));
    expect(Math.max(ink.width, ink.height)).toBeLessThanOrEqual(16_384);
    expect(ink.width * ink.height).toBeLessThanOrEqual(64_000_000);
    expect(ink.inked).toBeGreaterThan(10_000);
  });

  it('shows the save-failed box when the image cannot be written', async () => {
    app = await openDocument(harness, DOC, 720, {
      'plugin:dialog|save': { value: '/out/Plan.png' },
      'plugin:fs|write_file': { error: 'Permission denied (os error 13)' },
      'plugin:dialog|message': { value: 'Ok' },
    });
    await showInTreeWidget(app);
    expect(await app.page.evaluate(() => window.__quilloraApp!.mindmap.saveMindmapImage('png'))).toBe(false);
    const shown = (await app.standIn()).calls.filter((call) => call.cmd === 'plugin:dialog|message');
    expect(shown.map((call) => call.args.message)).toEqual(['Failed to save the image:\nPermission denied (os error 13)']);
  });
});

describe('input methods', () => {
  it.each([
    ['composing', { isComposing: true }],
    ['key code 229, as WebKit sends it', { keyCode: 229 }],
  ])('an Enter %s commits nothing; a plain Enter then commits', async (_, init) => {
    app = await openTreeWidget();
    await beginEditing(app, 'Mail');
    await app.page.keyboard.press('Control+a');
    await app.page.keyboard.type('메일');
    await holdClock(app);
    await app.page.evaluate((extra) => {
      const box = document.querySelector('#input-box')!;
      box.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', bubbles: true, cancelable: true, ...extra }));
    }, init);
    await app.page.clock.runFor(1000);
    expect(await app.page.locator('#input-box').count()).toBe(1);
    expect(await markdown(app)).toBe(DOC);
    await app.page.keyboard.press('Enter');
    await app.page.clock.runFor(150);
    expect(await markdown(app)).toBe(DOC.replace('- Mail', '- 메일'));
  });
});
