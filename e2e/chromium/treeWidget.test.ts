// The map in the tree widget: the renderer choice, the delayed write-back
// (timed by the page's controlled clock), tasks, pan and zoom, decorations,
// folds both ways, image export, and input-method Enter.
import path from 'node:path';
import { writeFile } from 'node:fs/promises';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { pngInk } from '../app/png';
import { createFileHost, type FileHost } from './fileHost';
import { openDocument, RESULTS_DIR, type App } from './harness';
import { usePageSession } from './fileSession';
import { markdown } from './mapPage';
import { beginEditing, mapTransform, showInTreeWidget, TOPICS } from './treeWidgetPage';

const session = usePageSession();
const { harness } = session;
let clockHeld = false;

// Registered after the session's hooks, so it runs before the session closes the test's app.
afterEach(async () => {
  // The clock belongs to the browser, which the next tests share: it runs on from here.
  if (clockHeld) await session.app?.page.clock.resume();
  clockHeld = false;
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
    session.app = await openTreeWidget();
    const shown = () =>
      session.app!.page.evaluate(() => ({
        treeWidget: document.querySelectorAll('.mindmap-host me-tpc').length,
        canvas: document.querySelectorAll('.mindmap-host .rf-mind-node').length,
      }));
    expect(await shown()).toEqual({ treeWidget: 8, canvas: 0 });
    await session.app.page.screenshot({ path: path.join(RESULTS_DIR, 'tree-widget-side.png') });
    await session.app.page.evaluate(() => window.__quilloraApp!.store.getState().setDocMindType('radial'));
    await expect.poll(shown).toEqual({ treeWidget: 0, canvas: 8 });
    await session.app.page.evaluate(() => window.__quilloraApp!.store.getState().setDocMindType('side'));
    await expect.poll(shown).toEqual({ treeWidget: 8, canvas: 0 });
  });
});

describe('write-back', () => {
  it('writes a renamed topic 150 ms after the edit: not at 100 ms, there at 200 ms', async () => {
    session.app = await openTreeWidget();
    await beginEditing(session.app, 'Work');
    await session.app.page.keyboard.press('Control+a');
    await session.app.page.keyboard.type('Career');
    await holdClock(session.app);
    await session.app.page.keyboard.press('Enter');
    await session.app.page.clock.runFor(100);
    expect(await markdown(session.app)).toBe(DOC);
    await session.app.page.clock.runFor(100);
    expect(await markdown(session.app)).toBe(DOC.replace('## Work', '## Career'));
  });

  it('Ctrl+Z within 150 ms writes the edit first, then undoes it', async () => {
    session.app = await openTreeWidget();
    await beginEditing(session.app, 'Garden');
    await session.app.page.keyboard.press('Control+a');
    await session.app.page.keyboard.type('Orchard');
    await holdClock(session.app);
    await session.app.page.keyboard.press('Enter');
    await session.app.page.keyboard.press('Control+z');
    const state = () => session.app!.page.evaluate(() => ({ body: window.__quilloraApp!.store.getState().markdown, redo: window.__quilloraApp!.store.getState().redoStack }));
    expect(await state()).toEqual({ body: DOC, redo: [DOC.replace('- Garden', '- Orchard')] });
    await session.app.page.clock.runFor(1000);
    await expect.poll(() => topic(session.app!, 'Garden').count()).toBe(1);
    expect(await markdown(session.app)).toBe(DOC);
  });

  it('a "doing" task box becomes "done" without opening the editing box; the body follows 150 ms later', async () => {
    session.app = await openTreeWidget();
    await holdClock(session.app);
    await session.app.page.locator('.mindmap-host .md-check--doing').click();
    expect(await session.app.page.locator('.mindmap-host .md-check').getAttribute('class')).toBe('md-check md-check--done');
    expect(await session.app.page.locator('#input-box').count()).toBe(0);
    expect(await markdown(session.app)).toBe(DOC);
    await session.app.page.clock.runFor(150);
    expect(await markdown(session.app)).toBe(DOC.replace('[/]', '[x]'));
  });
});

describe('an edit the text cannot hold where the map put it', () => {
  /** Each shown topic's parent topic ("" for the root), as the widget nests them. */
  const shownParents = (a: App) =>
    a.page.evaluate(() => {
      type Topic = HTMLElement & { nodeObj: { topic: string } };
      const parents: Record<string, string> = {};
      for (const el of document.querySelectorAll<Topic>('.mindmap-host .map-container me-tpc')) {
        const holder = el.closest('me-wrapper')?.parentElement;
        const parent = holder?.tagName === 'ME-CHILDREN' ? holder.previousElementSibling?.querySelector<Topic>('me-tpc') : holder ? document.querySelector<Topic>('.mindmap-host me-root me-tpc') : null;
        parents[el.nodeObj.topic] = parent ? parent.nodeObj.topic : '';
      }
      return parents;
    });

  it('an item moved down past a section with PageDown shows inside that section, as the text has it', async () => {
    session.app = await openTreeWidget('# R\n\n- x\n\n## A\n\n- a1\n', 'right');
    await topic(session.app, 'x').click();
    await session.app.page.keyboard.press('PageDown');
    await expect.poll(() => markdown(session.app!)).toBe('# R\n\n## A\n\n- a1\n\n- x\n');
    await expect.poll(() => shownParents(session.app!)).toEqual({ R: '', A: 'R', a1: 'A', x: 'A' });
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
    session.app = await harness.openApp({ files, answers: { take_opened_file: { value: null } } });
    await session.app.page.evaluate(() => {
      localStorage.clear();
      localStorage.setItem('quillora.windowMode', 'tab');
      localStorage.setItem('quillora.startWithExample', 'false');
    });
    await session.app.page.reload();
    await session.app.page.waitForFunction(() => window.__quilloraApp !== undefined);
    await session.app.page.evaluate((file) => window.__quilloraApp!.files.openFile(file), first);
    await showInTreeWidget(session.app);
    await beginEditing(session.app, 'Shed');
    await session.app.page.keyboard.press('Control+a');
    await session.app.page.keyboard.type('Barn');
    await holdClock(session.app);
    await session.app.page.keyboard.press('Enter');
    await session.app.page.evaluate((file) => window.__quilloraApp!.files.openFile(file), second);
    await session.app.page.clock.runFor(1000);
    const tabs = await session.app.page.evaluate(() =>
      window.__quilloraApp!.store
        .getState()
        .tabs.map((tab: { filePath: string | null; markdown: string }) => [tab.filePath?.slice(tab.filePath.lastIndexOf('/') + 1), tab.markdown]),
    );
    expect(await markdown(session.app)).toBe('# Second\n\n- Untouched\n');
    expect(tabs).toEqual([
      ['first.md', DOC.replace('- Shed', '- Barn')],
      ['second.md', '# Second\n\n- Untouched\n'],
    ]);
  });
});

describe('pan and zoom', () => {
  it('zooms one notch from 3.9 to 4 and no further', async () => {
    session.app = await openTreeWidget();
    await session.app.page.mouse.move(500, 300);
    for (let notch = 0; notch < 12; notch++) await session.app.page.mouse.wheel(0, -100);
    await expect.poll(async () => (await mapTransform(session.app!)).zoom).toBeCloseTo(1.12 ** 12, 4);
    expect(1.12 ** 12).toBeCloseTo(3.9, 1);
    await session.app.page.mouse.wheel(0, -100);
    await expect.poll(async () => (await mapTransform(session.app!)).zoom).toBe(4);
    // A further notch, handed to the page synchronously: nothing changes.
    const prevented = await session.app.page.evaluate(() => {
      const notch = new WheelEvent('wheel', { deltaY: -100, clientX: 500, clientY: 300, bubbles: true, cancelable: true });
      document.querySelector('.mindmap-host .map-container')!.dispatchEvent(notch);
      return notch.defaultPrevented;
    });
    expect(prevented).toBe(true);
    expect((await mapTransform(session.app)).zoom).toBe(4);
  });

  it('pans a drag of 2 px right and 1 px down on paper, and a middle-button drag over a topic', async () => {
    session.app = await openTreeWidget();
    const start = await mapTransform(session.app);
    const host = (await session.app.page.locator('.mindmap-host').boundingBox())!;
    await session.app.page.mouse.move(host.x + 8, host.y + 8);
    await session.app.page.mouse.down();
    await session.app.page.mouse.move(host.x + 10, host.y + 9);
    await session.app.page.mouse.up();
    const dragged = await mapTransform(session.app);
    expect([dragged.x - start.x, dragged.y - start.y].map(Math.round)).toEqual([2, 1]);

    const box = (await topic(session.app, 'Work').boundingBox())!;
    await session.app.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await session.app.page.mouse.down({ button: 'middle' });
    await session.app.page.mouse.move(box.x + box.width / 2 - 30, box.y + box.height / 2 + 20, { steps: 3 });
    await session.app.page.mouse.up({ button: 'middle' });
    const panned = await mapTransform(session.app);
    expect([panned.x - dragged.x, panned.y - dragged.y].map(Math.round)).toEqual([-30, 20]);
    expect(await session.app.page.locator('.mindmap-host.panning').count()).toBe(0);
  });
});

describe('decorations and folds', () => {
  it('with circular depth 2 rounds the root and its children only', async () => {
    session.app = await openDocument(harness, DOC);
    await session.app.page.evaluate(() => window.__quilloraApp!.store.getState().setCircularBorderDepth(2));
    await showInTreeWidget(session.app);
    const circular = await session.app.page.evaluate(() =>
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
    session.app = await openTreeWidget();
    await session.app.page.evaluate(() => window.__quilloraApp!.store.getState().setSplitView(true));
    await topic(session.app, 'Home').waitFor();
    await topic(session.app, 'Home').locator('xpath=following-sibling::me-epd').click();
    await expect.poll(() => session.app!.page.evaluate(() => [...window.__quilloraApp!.store.getState().foldedKeys])).toEqual(['ROOTheading:2:Home']);
    await expect.poll(() => topic(session.app!, 'Garden').count()).toBe(0);
    await expect.poll(() => session.app!.page.locator('.cm-line', { hasText: 'Home' }).locator('.cm-md-fold-tri.folded').count()).toBe(1);
    await expect(session.app.page.locator('.cm-line', { hasText: 'Garden' }).count()).resolves.toBe(0);
    expect(await markdown(session.app)).toBe(DOC);

    await session.app.page.evaluate(() => window.__quilloraApp!.store.getState().setFoldedKeys(new Set(['ROOTheading:2:Work'])));
    await expect.poll(() => topic(session.app!, 'Garden').count()).toBe(1);
    await expect.poll(() => topic(session.app!, 'Mail').count()).toBe(0);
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
    session.app = await openTreeWidget();
    const svg = await exportImage(session.app, 'svg');
    const text = Buffer.from(svg.base64, 'base64').toString('utf8');
    expect(svg.type).toBe('image/svg+xml');
    expect(text.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n<svg ')).toBe(true);
    expect(/<svg[^>]*>\s*<rect x="0" y="0" width="(\d+)" height="(\d+)" fill="#ffffff"/.test(text)).toBe(true);
    const [, width, height] = /<svg[^>]* width="(\d+)" height="(\d+)"/.exec(text)!.map(Number);
    expect(text).toContain('Draft the letter');
    expect(text).not.toContain('mind-elixir-toolbar rb');
    const png = await exportImage(session.app, 'png');
    expect(png.type).toBe('image/png');
    const ink = pngInk(Buffer.from(png.base64, 'base64'));
    expect([ink.width, ink.height]).toEqual([2 * width!, 2 * height!]);
    expect(ink.inked).toBeGreaterThan(1000);
    await writeFile(path.join(RESULTS_DIR, 'tree-widget-export.png'), Buffer.from(png.base64, 'base64'));
  });

  it('scales a PNG too large for a canvas down instead of giving a blank one', { timeout: 120_000 }, async () => {
    session.app = await openTreeWidget(generateOutline(2000));
    const png = await exportImage(session.app, 'png');
    const ink = pngInk(Buffer.from(png.base64, 'base64'));
    expect(Math.max(ink.width, ink.height)).toBeLessThanOrEqual(16_384);
    expect(ink.width * ink.height).toBeLessThanOrEqual(64_000_000);
    expect(ink.inked).toBeGreaterThan(10_000);
  });

  it('shows the save-failed box when the image cannot be written', async () => {
    session.app = await openDocument(harness, DOC, 720, {
      'plugin:dialog|save': { value: '/out/Plan.png' },
      'plugin:fs|write_file': { error: 'Permission denied (os error 13)' },
      'plugin:dialog|message': { value: 'Ok' },
    });
    await showInTreeWidget(session.app);
    expect(await session.app.page.evaluate(() => window.__quilloraApp!.mindmap.saveMindmapImage('png'))).toBe(false);
    const shown = (await session.app.standIn()).calls.filter((call) => call.cmd === 'plugin:dialog|message');
    expect(shown.map((call) => call.args.message)).toEqual(['Failed to save the image:\nPermission denied (os error 13)']);
  });
});

describe('input methods', () => {
  it.each([
    ['composing', { isComposing: true }],
    ['key code 229, as WebKit sends it', { keyCode: 229 }],
  ])('an Enter %s commits nothing; a plain Enter then commits', async (_, init) => {
    session.app = await openTreeWidget();
    await beginEditing(session.app, 'Mail');
    await session.app.page.keyboard.press('Control+a');
    await session.app.page.keyboard.type('메일');
    await holdClock(session.app);
    await session.app.page.evaluate((extra) => {
      const box = document.querySelector('#input-box')!;
      box.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', bubbles: true, cancelable: true, ...extra }));
    }, init);
    await session.app.page.clock.runFor(1000);
    expect(await session.app.page.locator('#input-box').count()).toBe(1);
    expect(await markdown(session.app)).toBe(DOC);
    await session.app.page.keyboard.press('Enter');
    await session.app.page.clock.runFor(150);
    expect(await markdown(session.app)).toBe(DOC.replace('- Mail', '- 메일'));
  });
});
