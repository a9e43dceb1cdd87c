// The menu bar in the built interface: opening, switching and closing its
// menus, the New document list, the look of the menus and of the touch drawer.
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { openDocument, RESULTS_DIR, type App } from './harness';
import { usePageSession } from './fileSession';

const session = usePageSession();
const { harness } = session;

const iphone = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile/15E148';

async function open(text = '# Notes\n\nSome text.\n', answers = {}): Promise<App> {
  session.app = await openDocument(harness, text, 720, answers);
  return session.app;
}

/** The ids of the menus whose list is open. */
const openMenus = (a: App) =>
  a.page.evaluate(() => [...document.querySelectorAll('.menubar-menu')].filter((m) => m.querySelector(':scope > .menubar-dropdown')).map((m) => m.getAttribute('data-menu')));

const title = (a: App, id: string) => a.page.locator(`.menubar-menu[data-menu="${id}"] > .menubar-menu-title`);

const store = (a: App) =>
  a.page.evaluate(() => {
    const s = window.__quilloraApp!.store.getState();
    return { frontmatter: s.frontmatter, dirty: s.dirty, mode: s.mode, markdown: s.markdown };
  });

describe('menus', () => {
  it('hovering opens nothing until a menu is open, then switches it; a second click closes', async () => {
    const a = await open();
    await title(a, 'edit').hover();
    expect(await openMenus(a)).toEqual([]);
    await title(a, 'file').click();
    expect(await openMenus(a)).toEqual(['file']);
    await expect(title(a, 'file').getAttribute('class')).resolves.toContain('open');
    for (const id of ['edit', 'view', 'help']) {
      await title(a, id).hover();
      expect(await openMenus(a)).toEqual([id]);
    }
    await title(a, 'help').click();
    expect(await openMenus(a)).toEqual([]);
  });

  it.each([
    ['a press in the editor closes it', async (a: App) => a.page.locator('.cm-content').click(), []],
    ['Escape closes it', async (a: App) => a.page.keyboard.press('Escape'), []],
    ['a press on the document name does not', async (a: App) => a.page.locator('.menubar-title').click(), ['view']],
  ])('%s', async (_, act, expected) => {
    const a = await open();
    await title(a, 'view').click();
    await act(a);
    expect(await openMenus(a)).toEqual(expected);
  });

  it('a chosen entry closes the menu and runs its action; the checks follow the store', async () => {
    const a = await open();
    await title(a, 'view').click();
    await a.page.locator('.menubar-item[data-id="view.split"]').click();
    expect(await openMenus(a)).toEqual([]);
    await a.page.locator('.split-divider').waitFor();
    await title(a, 'view').click();
    await expect(a.page.locator('.menubar-item[data-id="view.split"] .menubar-check').textContent()).resolves.toBe('✓');
  });

  it('New document › Flower map gives a flower map, marked unsaved', async () => {
    const a = await open();
    await a.page.evaluate(() => window.__quilloraApp!.store.getState().newDoc());
    await title(a, 'file').click();
    await a.page.locator('.menubar-submenu[data-id="file.new"]').hover();
    await a.page.locator('.menubar-item[data-id="file.newFlora"]').click();
    await expect.poll(() => store(a)).toMatchObject({ frontmatter: 'mindmap_type: side\nmindmap_flora: true', dirty: true, mode: 'mindmap' });
    await expect(a.page.locator('.menubar-title .dirty-dot').count()).resolves.toBe(1);
    expect((await a.standIn()).calls.filter((c) => c.cmd === 'plugin:dialog|message')).toEqual([]);
  });

  it('over a changed untitled document it asks first; No keeps the document', async () => {
    const a = await open('# Draft\n', { 'plugin:dialog|message': { value: 'No' } });
    await title(a, 'file').click();
    await a.page.locator('.menubar-submenu[data-id="file.new"]').hover();
    await a.page.locator('.menubar-item[data-id="file.newMindmap"]').click();
    await expect
      .poll(async () => (await a.standIn()).calls.filter((c) => c.cmd === 'plugin:dialog|message').map((c) => c.args.message))
      .toEqual(['Untitled has unsaved changes. Close it anyway?']);
    expect(await store(a)).toMatchObject({ markdown: '# Draft\n', frontmatter: null, dirty: true, mode: 'editor' });
  });
});

describe('the look of the menus', () => {
  it.each(['light', 'dark'] as const)('File, View and Theme in %s mode', async (mode) => {
    const a = await open();
    await a.page.evaluate((m) => {
      const s = window.__quilloraApp!.store.getState();
      s.setEditorThemeMode(m);
      s.addRecentFile('/home/user/notes/Weekly plan.md');
    }, mode);
    await a.page.setViewportSize({ width: 1000, height: 760 });
    await title(a, 'file').click();
    await a.page.locator('.menubar-submenu[data-id="file.new"]').hover();
    await a.page.screenshot({ path: path.join(RESULTS_DIR, `menu-file-${mode}.png`) });
    await title(a, 'view').hover();
    await a.page.locator('.menubar-submenu[data-id="settings.section.effects"]').hover();
    await a.page.screenshot({ path: path.join(RESULTS_DIR, `menu-view-${mode}.png`) });
    await title(a, 'theme').hover();
    await a.page.locator('.menubar-swatch').first().hover();
    await a.page.screenshot({ path: path.join(RESULTS_DIR, `menu-theme-${mode}.png`) });
    const widths = await a.page.locator('.menubar-menu > .menubar-dropdown').evaluate((el) => el.getBoundingClientRect().width);
    expect(widths).toBeGreaterThanOrEqual(230);
    expect(widths).toBeLessThanOrEqual(340);
  });

  it('on a touch device the bar holds the name and a drawer with the seven menus', async () => {
    const a = await open();
    await a.page.addInitScript((agent) => Object.defineProperty(navigator, 'userAgent', { get: () => agent }), iphone);
    await a.page.setViewportSize({ width: 390, height: 760 });
    await a.page.reload();
    await a.page.waitForFunction(() => window.__quilloraApp !== undefined);
    await a.page.locator('.menubar-mobile').waitFor();
    await a.page.locator('.menubar-hamburger').click();
    const drawer = a.page.locator('.drawer');
    await drawer.waitFor();
    await expect(drawer.locator('.drawer-section-title').allTextContents()).resolves.toEqual([
      'File▾',
      'Edit▸',
      'Paragraph▸',
      'Format▸',
      'View▸',
      'Theme▸',
      'Help▸',
    ]);
    expect((await drawer.locator('.menubar-shortcut').allTextContents()).join('')).toBe('');
    // The panel slides in and then lies against the right edge, as wide as 82 % of this narrow window.
    await expect.poll(() => drawer.evaluate((el) => [Math.round(el.getBoundingClientRect().right), Math.round(el.getBoundingClientRect().width)])).toEqual([390, 320]);
    await a.page.screenshot({ path: path.join(RESULTS_DIR, 'menu-drawer-file.png') });
    await drawer.locator('.drawer-section[data-menu="help"] .drawer-section-title').click();
    await expect(drawer.locator('.menubar-item').allTextContents()).resolves.not.toContain('Check for updates…');
    await a.page.screenshot({ path: path.join(RESULTS_DIR, 'menu-drawer-help.png') });
    await a.page.keyboard.press('Escape');
    await expect.poll(() => a.page.locator('.drawer').count()).toBe(0);
  });
});
