// Around the editor's text in the built interface: the find panel, the
// context menu, the docs toolbar's zoom, the status bar, and screenshots of
// each bar in light and dark.
import path from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openDocument, RESULTS_DIR } from './harness';
import { usePageSession } from './fileSession';

const session = usePageSession();
const { harness } = session;

const shot = (page: Page, name: string) => page.screenshot({ path: path.join(RESULTS_DIR, `${name}.png`) });
const setDark = (page: Page, dark: boolean) =>
  page.evaluate((d) => window.__quilloraApp!.store.getState().setEditorThemeMode(d ? 'dark' : 'light'), dark);
const editorText = (page: Page) => page.evaluate(() => [...document.querySelectorAll('.cm-line')].map((l) => l.textContent).join('\n'));

/** Double-clicks the `nth` occurrence of `word` in the editor's text, selecting it. */
async function pickWord(page: Page, word: string, nth = 0): Promise<void> {
  const at = await page.evaluate(
    ([w, n]) => {
      const walker = document.createTreeWalker(document.querySelector('.cm-content')!, NodeFilter.SHOW_TEXT);
      let seen = 0;
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        for (let i = node.textContent!.indexOf(w as string); i >= 0; i = node.textContent!.indexOf(w as string, i + 1)) {
          if (seen++ < (n as number)) continue;
          const range = document.createRange();
          range.setStart(node, i);
          range.setEnd(node, i + (w as string).length);
          const box = range.getBoundingClientRect();
          return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
        }
      }
      throw new Error(`no ${w as string}`);
    },
    [word, nth],
  );
  await page.mouse.dblclick(at.x, at.y);
}

const FIND_DOC = 'alpha beta gamma\nbeta two\nend beta';

describe('find and replace', () => {
  it('takes the selection, steps with Enter and Shift+Enter, replaces, and its marks go and come back', async () => {
    session.app = await openDocument(harness, FIND_DOC);
    const { page } = session.app;
    const panel = page.locator('.find-panel');
    const count = panel.locator('.find-count');
    const field = panel.locator('.find-input').first();
    await pickWord(page, 'beta');
    await page.keyboard.press('Control+f');
    await expect.poll(() => field.inputValue()).toBe('beta');
    await expect(field.evaluate((el) => el === document.activeElement)).resolves.toBe(true);
    await expect.poll(() => count.textContent()).toBe('1/3');
    await expect(page.locator('.cm-ql-match').count()).resolves.toBe(3);
    await expect(page.locator('.cm-ql-match-current').textContent()).resolves.toBe('beta');

    await field.press('Enter');
    await expect.poll(() => count.textContent()).toBe('2/3');
    await field.press('Shift+Enter');
    await field.press('Shift+Enter');
    await expect.poll(() => count.textContent()).toBe('3/3');
    await expect(field.evaluate((el) => el === document.activeElement)).resolves.toBe(true);
    await shot(page, 'find-panel');

    await page.keyboard.press('Control+h');
    const replaceField = panel.locator('.find-replace-input');
    await replaceField.fill('delta');
    await shot(page, 'find-panel-replace');
    await setDark(page, true);
    await shot(page, 'find-panel-replace-dark');
    await setDark(page, false);
    await replaceField.press('Enter');
    await expect.poll(() => editorText(page)).toBe('alpha beta gamma\nbeta two\nend delta');
    await expect.poll(() => count.textContent()).toBe('1/2');

    await field.press('Escape');
    await expect(panel.count()).resolves.toBe(0);
    await expect.poll(() => page.locator('.cm-ql-match').count()).toBe(0);
    await expect(page.evaluate(() => document.activeElement?.classList.contains('cm-content'))).resolves.toBe(true);

    await page.keyboard.press('Control+End');
    await page.keyboard.press('Control+f');
    await expect.poll(() => field.inputValue()).toBe('beta');
    await expect.poll(() => page.locator('.cm-ql-match').count()).toBe(2);
    await expect.poll(() => count.textContent()).toBe('2');
  });

  it('keys typed right after Ctrl+H land in the find field, not in the text', async () => {
    session.app = await openDocument(harness, FIND_DOC);
    const { page } = session.app;
    const field = page.locator('.find-panel .find-input').first();
    await page.locator('.cm-line', { hasText: 'two' }).click();
    // The shortcut and the typing in one go, with no chance for the page to catch up in between.
    await page.evaluate(() => {
      const target = document.activeElement!;
      target.dispatchEvent(new KeyboardEvent('keydown', { key: 'h', code: 'KeyH', ctrlKey: true, bubbles: true, cancelable: true }));
      document.execCommand('insertText', false, 'bed');
    });
    await expect.poll(() => field.inputValue()).toBe('bed');
    await expect(page.locator('.find-panel .find-replace-input').count()).resolves.toBe(1);
    await expect(editorText(page)).resolves.toBe(FIND_DOC);
    await field.press('Escape');
    await page.keyboard.press('Control+h');
    await page.keyboard.type('two');
    await expect.poll(() => field.inputValue()).toBe('two');
    await expect(editorText(page)).resolves.toBe(FIND_DOC);
  });

  it('a new document shown while the panel is open gets its query and count at once', async () => {
    session.app = await openDocument(harness, FIND_DOC);
    const { page } = session.app;
    await pickWord(page, 'beta');
    await page.keyboard.press('Control+f');
    await expect.poll(() => page.locator('.cm-ql-match').count()).toBe(3);
    await page.evaluate(() => window.__quilloraApp!.store.getState().importDoc('one beta\ntwo beta'));
    await expect.poll(() => editorText(page)).toBe('one beta\ntwo beta');
    await expect.poll(() => page.locator('.cm-ql-match').count()).toBe(2);
    await expect(page.locator('.find-panel .find-count').textContent()).resolves.toBe('2');
  });

  it('a broken pattern shows the error frame and "No results", and Enter does nothing', async () => {
    session.app = await openDocument(harness, FIND_DOC);
    const { page } = session.app;
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+f');
    const panel = page.locator('.find-panel');
    await panel.locator('.find-switch-regexp').click();
    await expect(panel.locator('.find-switch-regexp').getAttribute('aria-pressed')).resolves.toBe('true');
    const field = panel.locator('.find-input').first();
    await field.fill('[');
    await expect.poll(() => panel.locator('.find-field').getAttribute('class')).toBe('find-field invalid');
    await expect(panel.locator('.find-count').textContent()).resolves.toBe('No results');
    await field.press('Enter');
    await expect(page.locator('.cm-ql-match').count()).resolves.toBe(0);
    await expect(page.evaluate(() => window.getSelection()?.toString())).resolves.toBe('');
    await expect(editorText(page)).resolves.toBe(FIND_DOC);
    await field.fill('b.ta');
    await expect.poll(() => page.locator('.cm-ql-match').count()).toBe(3);
  });
});

const LONG_DOC = Array.from({ length: 80 }, (_, i) => `Line ${i + 1} of some text`).join('\n');

describe('the editor’s context menu', () => {
  it('stays 8 px inside near the bottom-right corner, disables the selection’s entries without one, and closes on scroll', async () => {
    session.app = await openDocument(harness, LONG_DOC);
    const { page } = session.app;
    const host = await page.locator('.editor-host').boundingBox();
    const content = await page.locator('.cm-content').boundingBox();
    const at = { x: content!.x + content!.width - 10, y: host!.y + host!.height - 10 };
    await page.mouse.click(at.x, at.y);
    await page.mouse.click(at.x, at.y, { button: 'right' });
    const menu = page.locator('.editor-context-menu');
    await expect.poll(() => menu.evaluate((el) => getComputedStyle(el).visibility)).toBe('visible');
    const box = await menu.boundingBox();
    const size = page.viewportSize()!;
    expect(box!.x).toBeLessThan(at.x);
    expect(Math.round(box!.x + box!.width)).toBeLessThanOrEqual(size.width - 8);
    expect(Math.round(box!.y + box!.height)).toBe(size.height - 8);
    const enabled = await menu.locator('.menubar-item').evaluateAll((items) =>
      items.map((item) => `${item.querySelector('.menubar-label')!.textContent}:${!(item as HTMLButtonElement).disabled}`),
    );
    expect(enabled).toEqual(['Cut:false', 'Copy:false', 'Copy as HTML:false', 'Paste:true', 'Select all:true']);
    await shot(page, 'context-menu');
    await setDark(page, true);
    await shot(page, 'context-menu-dark');
    await setDark(page, false);

    await page.locator('.cm-scroller').evaluate((el) => el.scrollBy(0, 100));
    await expect.poll(() => menu.count()).toBe(0);
  });

  it('runs its entry on the editor and then enables Cut, Copy and Copy as HTML; the webview’s own menu never shows', async () => {
    session.app = await openDocument(harness, 'one two');
    const { page } = session.app;
    await page.locator('.cm-content').click({ button: 'right' });
    await page.locator('.editor-context-menu .menubar-item', { hasText: 'Select all' }).click();
    await expect(page.locator('.editor-context-menu').count()).resolves.toBe(0);
    await page.locator('.cm-content').click({ button: 'right' });
    const disabled = await page.locator('.editor-context-menu .menubar-item:disabled').count();
    expect(disabled).toBe(0);
    await page.keyboard.press('Escape');
    await expect(page.locator('.editor-context-menu').count()).resolves.toBe(0);
    const prevented = await page.locator('.cm-content').evaluate((el) => {
      const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 20, clientY: 20, button: 2 });
      el.dispatchEvent(event);
      return event.defaultPrevented;
    });
    expect(prevented).toBe(true);
  });
});

describe('docs toolbar and status bar', () => {
  it('zoom 90 % sets 14 px and then shows 88 % with no step ticked; a style sets the heading', async () => {
    session.app = await openDocument(harness, 'Title line\nbody');
    const { page } = session.app;
    await page.evaluate(() => window.__quilloraApp!.store.getState().toggleDocsMode());
    const toolbar = page.locator('.docs-toolbar');
    await toolbar.locator('.docs-zoom-btn').click();
    await toolbar.locator('.docs-zoom-menu .docs-styles-item', { hasText: '90%' }).click();
    await expect(page.evaluate(() => window.__quilloraApp!.store.getState().editorFontSize)).resolves.toBe(14);
    await expect(page.locator('.cm-editor').evaluate((el) => getComputedStyle(el).fontSize)).resolves.toBe('14px');
    await expect(toolbar.locator('.docs-zoom-btn').textContent()).resolves.toBe('88% ▾');
    await toolbar.locator('.docs-zoom-btn').click();
    await expect(toolbar.locator('.docs-zoom-menu .docs-styles-check').allTextContents()).resolves.toEqual(['', '', '', '', '', '', '']);
    await page.keyboard.press('Escape');
    await expect(toolbar.locator('.docs-zoom-menu').count()).resolves.toBe(0);

    await page.locator('.cm-line', { hasText: 'Title line' }).click();
    await toolbar.locator('.docs-styles-btn').click();
    await shot(page, 'docs-toolbar-menu');
    await setDark(page, true);
    await shot(page, 'docs-toolbar-menu-dark');
    await setDark(page, false);
    await toolbar.locator('.docs-styles-item-h2').click();
    await expect.poll(() => page.evaluate(() => window.__quilloraApp!.store.getState().markdown)).toBe('## Title line\nbody');
    await expect(toolbar.locator('.docs-styles-name').textContent()).resolves.toBe('Heading 2');
  });

  it('shows "12,000 chars" with the locale’s separator, the words, reading time and tasks', async () => {
    session.app = await openDocument(harness, `${'a'.repeat(11992)}\n- [x] b\n- [ ] c`);
    const { page } = session.app;
    const items = page.locator('.status-bar .status-item');
    await expect(items.allTextContents()).resolves.toEqual(['12,006 chars', '8 words', '1 min read', '1/2 tasks']);
    await page.evaluate(() => window.__quilloraApp!.store.getState().setMarkdown('b'.repeat(12000)));
    await expect.poll(() => items.first().textContent()).toBe('12,000 chars');
    await shot(page, 'status-bar');
    await setDark(page, true);
    await shot(page, 'status-bar-dark');
  });
});

/** A 600 × 160 gradient as a data address, drawn in the page. */
const gradientImage = (page: Page) =>
  page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 600;
    canvas.height = 160;
    const g = canvas.getContext('2d')!;
    const fill = g.createLinearGradient(0, 0, 600, 160);
    fill.addColorStop(0, '#3a7bd5');
    fill.addColorStop(1, '#f0b34a');
    g.fillStyle = fill;
    g.fillRect(0, 0, 600, 160);
    return canvas.toDataURL('image/png');
  });

describe('banner and touch toolbar', () => {
  it('shows the banner of the frontmatter, and none for an image that fails', async () => {
    session.app = await openDocument(harness, 'x');
    const { page } = session.app;
    const image = await gradientImage(page);
    await page.evaluate((src) => window.__quilloraApp!.store.getState().importDoc(`---\nbanner: ${src}\n---\n# Trip notes\n\nText.`), image);
    await expect.poll(() => page.locator('.doc-banner-img').evaluate((img) => (img as HTMLImageElement).naturalWidth)).toBe(600);
    await expect(page.locator('.doc-banner').evaluate((el) => el.getBoundingClientRect().height)).resolves.toBe(160);
    await shot(page, 'banner');
    await setDark(page, true);
    await shot(page, 'banner-dark');
    await page.evaluate(() => window.__quilloraApp!.store.getState().importDoc('---\nbanner: https://127.0.0.1:1/none.png\n---\nText.'));
    await expect.poll(() => page.locator('.doc-banner').count()).toBe(0);
    session.app.errors.splice(0);
  });

  it('the touch toolbar shows on a phone and formats the line', async () => {
    session.app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    const { page } = session.app;
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setUserAgentOverride', { userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15' });
    await page.setViewportSize({ width: 420, height: 760 });
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await page.waitForFunction(() => window.__quilloraApp !== undefined);
    await page.evaluate(() => window.__quilloraApp!.store.getState().importDoc('word'));
    await page.locator('.cm-line', { hasText: 'word' }).click();
    const tools = page.locator('.md-toolbar .md-tool');
    await expect(tools.count()).resolves.toBe(16);
    await page.locator('.md-tool-H2').click();
    await expect.poll(() => page.evaluate(() => window.__quilloraApp!.store.getState().markdown)).toBe('## word');
    await shot(page, 'mobile-toolbar');
    await setDark(page, true);
    await shot(page, 'mobile-toolbar-dark');
  });
});
