// The Properties panel above the editor in the built interface: its text
// goes to the store while a saved file would keep it whole, a fence line
// is refused with a red frame, and collapsed it counts the properties.
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { openDocument, RESULTS_DIR, type App } from './harness';
import { usePageSession } from './fileSession';

const session = usePageSession();
const { harness } = session;

const frontmatter = (page: App['page']) => page.evaluate(() => window.__quilloraApp!.store.getState().frontmatter);

describe('Properties', () => {
  it('edits the frontmatter, refuses a fence line, counts the properties when collapsed; light and dark', async () => {
    session.app = await openDocument(harness, '---\ntitle: Plan\ntags: [a]\n---\n# Plan\n\nBody.\n');
    const { page } = session.app;
    await page.evaluate(() => window.__quilloraApp!.store.getState().setFrontmatterCollapsed(false));
    const area = page.locator('.fm-textarea');
    await expect.poll(() => area.inputValue()).toBe('title: Plan\ntags: [a]');

    await area.press('Control+End');
    await area.pressSequentially('\nowner: me');
    await expect.poll(() => frontmatter(page)).toBe('title: Plan\ntags: [a]\nowner: me');
    expect(await area.getAttribute('class')).toBe('fm-textarea');

    await area.pressSequentially('\n---');
    await expect.poll(() => area.getAttribute('class')).toBe('fm-textarea fm-invalid');
    expect(await frontmatter(page)).toBe('title: Plan\ntags: [a]\nowner: me\n--');
    await page.screenshot({ path: path.join(RESULTS_DIR, 'properties-invalid-light.png') });

    await area.press('Backspace');
    await area.press('Backspace');
    await area.press('Backspace');
    await expect.poll(() => area.getAttribute('class')).toBe('fm-textarea');
    await page.evaluate(() => window.__quilloraApp!.store.getState().setEditorThemeMode('dark'));
    await page.screenshot({ path: path.join(RESULTS_DIR, 'properties-dark.png') });

    await page.locator('.fm-header').click();
    await expect.poll(() => page.locator('.fm-count').textContent()).toBe('3');
    expect(await page.locator('.fm-textarea').count()).toBe(0);
    await page.locator('.fm-panel').hover();
    await page.screenshot({ path: path.join(RESULTS_DIR, 'properties-collapsed-dark.png') });
    await page.evaluate(() => window.__quilloraApp!.store.getState().setEditorThemeMode('light'));
    await page.screenshot({ path: path.join(RESULTS_DIR, 'properties-collapsed-light.png') });
  });
});
