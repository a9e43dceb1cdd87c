// Writing aids of the editor in the built interface: folds shared with the
// store (and the map), list indent, triple click, focus and typewriter
// modes, the formatting keys and the menu entries that run the same commands.
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { openDocument, RESULTS_DIR, type App } from './harness';
import { usePageSession } from './fileSession';

const session = usePageSession();
const { harness } = session;

const OUTLINE = ['# Doc', '', '## Alpha', '- one', '  - deep', '', '## Beta', 'more'].join('\n');

const storeText = (a: App) => a.page.evaluate(() => window.__quilloraApp!.store.getState().markdown);
const storeKeys = (a: App) => a.page.evaluate(() => [...window.__quilloraApp!.store.getState().foldedKeys].sort());
const frontmatter = (a: App) => a.page.evaluate(() => window.__quilloraApp!.store.getState().frontmatter);
const line = (a: App, text: string) => a.page.locator('.cm-line', { hasText: text }).first();

/** Puts the cursor at the end of the first line holding `text`. */
async function endOf(a: App, text: string): Promise<void> {
  await line(a, text).click();
  await a.page.keyboard.press('End');
}

describe('folds', () => {
  it('a triangle click puts the key in the store, and a key set in the store folds the line', async () => {
    session.app = await openDocument(harness, OUTLINE);
    const { page } = session.app;
    await page.locator('.cm-content').hover();
    await expect.poll(() => page.locator('.cm-md-fold-tri').count()).toBe(4);
    await line(session.app, 'Alpha').locator('.cm-md-fold-tri').click();
    await expect.poll(() => storeKeys(session.app!)).toEqual(['ROOTheading:2:Alpha']);
    await expect(line(session.app, 'Alpha').locator('.cm-md-fold-tri.folded').textContent()).resolves.toBe('▸');
    await expect(page.locator('.cm-line', { hasText: 'deep' }).count()).resolves.toBe(0);
    await page.screenshot({ path: path.join(RESULTS_DIR, 'editor-fold-triangles.png') });
    await page.evaluate(() => window.__quilloraApp!.store.getState().setEditorThemeMode('dark'));
    await page.screenshot({ path: path.join(RESULTS_DIR, 'editor-fold-triangles-dark.png') });

    await page.evaluate(() => window.__quilloraApp!.store.getState().setFoldedKeys(new Set(['ROOTheading:2:Beta'])));
    await expect.poll(() => page.locator('.cm-line', { hasText: 'more' }).count()).toBe(0);
    await expect(page.locator('.cm-line', { hasText: 'deep' }).count()).resolves.toBe(1);
    await page.locator('.cm-md-fold-placeholder').click();
    await expect.poll(() => storeKeys(session.app!)).toEqual([]);
    await expect(page.locator('.cm-line', { hasText: 'more' }).count()).resolves.toBe(1);
  });

  it('with fold memory on, a fold right after typing keeps the text, the anchor and the "folded:" id', async () => {
    session.app = await openDocument(harness, OUTLINE);
    const { page } = session.app;
    await page.evaluate(() => window.__quilloraApp!.store.getState().setFoldMemory(true));
    await endOf(session.app, 'deep');
    await page.keyboard.type('er');
    await page.waitForTimeout(50);
    await line(session.app, 'Alpha').locator('.cm-md-fold-tri').click();
    await expect.poll(() => storeKeys(session.app!)).toEqual(['ROOTheading:2:Alpha']);
    await expect.poll(() => storeText(session.app!)).toMatch(/^# Doc\n\n## Alpha \^\S+\n- one\n {2}- deeper\n/);
    const id = /## Alpha \^(\S+)/.exec(await storeText(session.app))![1];
    await expect(frontmatter(session.app)).resolves.toContain(`folded: ^${id}`);
    await expect(line(session.app, 'Alpha').locator('.cm-md-fold-tri.folded').count()).resolves.toBe(1);
  });

  it('folds of the map beside the editor fold its lines, and the editor’s folds collapse the map', async () => {
    session.app = await openDocument(harness, OUTLINE);
    const { page } = session.app;
    await page.evaluate(() => window.__quilloraApp!.store.getState().setSplitView(true));
    await page.locator('.mindmap-host').waitFor();
    const deepShown = () => page.locator('.mindmap-host', { hasText: 'deep' }).count();
    await expect.poll(deepShown).toBe(1);
    const alphaToggle = page.locator('.mindmap-host .react-flow__node', { hasText: 'Alpha' }).locator('.rf-mind-toggle');
    await alphaToggle.click();
    await expect.poll(() => page.locator('.cm-line', { hasText: 'one' }).count()).toBe(0);
    await expect(line(session.app, 'Alpha').locator('.cm-md-fold-tri.folded').count()).resolves.toBe(1);
    await alphaToggle.click();
    await expect.poll(() => page.locator('.cm-line', { hasText: 'one' }).count()).toBe(1);
    await page.locator('.cm-content').hover();
    await line(session.app, 'one').locator('.cm-md-fold-tri').click();
    await expect.poll(deepShown).toBe(0);
  });
});

describe('lists', () => {
  it('Tab indents an item under its sibling, Shift-Tab brings it back; Tab on the first item takes the indent unit', async () => {
    session.app = await openDocument(harness, ['- a', '- b', '  - c'].join('\n'));
    const { page } = session.app;
    await endOf(session.app, 'b');
    await page.keyboard.press('Tab');
    await expect.poll(() => storeText(session.app!)).toBe(['- a', '    - b', '      - c'].join('\n'));
    await page.keyboard.press('Shift+Tab');
    await expect.poll(() => storeText(session.app!)).toBe(['- a', '- b', '  - c'].join('\n'));
    await endOf(session.app, 'a');
    await page.keyboard.press('Tab');
    await expect.poll(() => storeText(session.app!)).toBe(['- a  ', '- b', '  - c'].join('\n'));
  });

  it('Tab in a paragraph keeps the focus and takes the indent unit; Escape then Tab moves the focus on', async () => {
    session.app = await openDocument(harness, ['Beds by the wall.', 'Paths between.'].join('\n'));
    const { page } = session.app;
    const inEditor = () => page.evaluate(() => document.activeElement?.closest('.cm-editor') !== null && document.activeElement !== null);
    await line(session.app, 'Beds').click();
    await page.keyboard.press('Home');
    await page.keyboard.press('Tab');
    await page.keyboard.type('Raised');
    await expect.poll(() => storeText(session.app!)).toBe(['  RaisedBeds by the wall.', 'Paths between.'].join('\n'));
    await expect(inEditor()).resolves.toBe(true);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Tab');
    await expect.poll(inEditor).toBe(false);
    await expect(storeText(session.app)).resolves.toBe(['  RaisedBeds by the wall.', 'Paths between.'].join('\n'));
  });

  it('a triple click on a task item selects its text after the box', async () => {
    session.app = await openDocument(harness, ['- [ ] buy milk', 'after'].join('\n'));
    const { page } = session.app;
    await line(session.app, 'buy milk').click({ clickCount: 3 });
    await page.keyboard.type('sell');
    await expect.poll(() => storeText(session.app!)).toBe(['- [ ] sell', 'after'].join('\n'));
  });
});

describe('focus and typewriter', () => {
  it('focus mode dims every line outside the cursor’s paragraph', async () => {
    session.app = await openDocument(harness, ['one', 'two', '', 'three', 'four', '', 'five'].join('\n'));
    const { page } = session.app;
    await line(session.app, 'three').click();
    await page.evaluate(() => window.__quilloraApp!.store.getState().toggleFocusMode());
    const dimmed = () => page.locator('.cm-line.cm-focus-dim').allTextContents();
    await expect.poll(dimmed).toEqual(['one', 'two', '', '', 'five']);
    await page.screenshot({ path: path.join(RESULTS_DIR, 'editor-focus-mode.png') });
    await page.evaluate(() => window.__quilloraApp!.store.getState().setEditorThemeMode('dark'));
    await page.screenshot({ path: path.join(RESULTS_DIR, 'editor-focus-mode-dark.png') });
    await line(session.app, 'five').click();
    await expect.poll(dimmed).toEqual(['one', 'two', '', 'three', 'four', '']);
    await page.evaluate(() => window.__quilloraApp!.store.getState().toggleFocusMode());
    await expect.poll(() => page.locator('.cm-focus-dim').count()).toBe(0);
  });

  it('typewriter mode keeps the line being typed at the vertical centre', async () => {
    // Far below the first screen, but with more than half a screen of text under it.
    const lines = Array.from({ length: 120 }, (_, i) => `line ${i + 1}`);
    session.app = await openDocument(harness, lines.join('\n'));
    const { page } = session.app;
    await page.evaluate(() => window.__quilloraApp!.store.getState().toggleTypewriterMode());
    await page.locator('.cm-content').click();
    for (let i = 0; i < 90; i++) await page.keyboard.press('ArrowDown');
    await page.keyboard.type(' typed');
    const offset = () =>
      page.evaluate(() => {
        const scroller = document.querySelector('.cm-scroller')!.getBoundingClientRect();
        const cursor = document.querySelector('.cm-cursor')!.getBoundingClientRect();
        return Math.abs(cursor.top + cursor.height / 2 - (scroller.top + scroller.height / 2));
      });
    await expect.poll(offset).toBeLessThan(20);
    await expect(page.locator('.editor-host.typewriter').count()).resolves.toBe(1);
  });
});

describe('formatting keys and menu entries', () => {
  it.each<[string, string, (a: App) => Promise<void>, string]>([
    ['Ctrl+B on a word', 'word', (a) => a.page.keyboard.press('Control+b'), '**word**'],
    ['Ctrl+I on a word', 'word', (a) => a.page.keyboard.press('Control+i'), '*word*'],
    ['"=" twice on a word', 'word', async (a) => (await a.page.keyboard.press('='), a.page.keyboard.press('=')), '==word=='],
    ['Ctrl+2', 'word', (a) => a.page.keyboard.press('Control+2'), '## word'],
    ['Ctrl+0 on a heading', '### word', (a) => a.page.keyboard.press('Control+0'), 'word'],
    ['Ctrl+K on a word', 'word', (a) => a.page.keyboard.press('Control+k'), '[word](url)'],
    ['Format › Strikethrough', 'word', (a) => menuEntry(a, 'format', 'format.strike'), '~~word~~'],
    ['Paragraph › Quote', 'word', (a) => menuEntry(a, 'paragraph', 'para.quote'), '> word'],
    ['Paragraph › Divider', 'word', (a) => menuEntry(a, 'paragraph', 'para.hr'), '\n---\n'],
  ])('%s', async (_name, text, act, expected) => {
    session.app = await openDocument(harness, text);
    const { page } = session.app;
    await line(session.app, 'word').dblclick();
    await act(session.app);
    await expect.poll(() => storeText(session.app!)).toBe(expected);
  });

  it('"=" with nothing selected types "="', async () => {
    session.app = await openDocument(harness, 'a');
    await endOf(session.app, 'a');
    await session.app.page.keyboard.press('=');
    await expect.poll(() => storeText(session.app!)).toBe('a=');
  });
});

async function menuEntry(a: App, menu: string, id: string): Promise<void> {
  await a.page.locator(`.menubar-menu[data-menu="${menu}"] > .menubar-menu-title`).click();
  await a.page.locator(`.menubar-item[data-id="${id}"]`).click();
}
