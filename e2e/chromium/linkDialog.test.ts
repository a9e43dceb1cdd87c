// The link and image dialog in docs mode: a double click on a link or an
// image opens it, Enter applies, Escape cancels, Browse gives a path relative
// to the document, and an edit that arrives while it is open does not make
// Apply overwrite the wrong text.
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { RESULTS_DIR, type App } from './harness';
import { useFileSession } from './fileSession';

const session = useFileSession();

const PIXEL = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==';
const DOC = `Intro text.\n\nSee [the site](https://a.org) here.\n\n![Dot|40x20](${PIXEL})\n`;

/** Opens `doc.md` holding DOC in docs mode, with `settings` (by name) in local storage. */
async function openDoc(settings: Record<string, string> = {}): Promise<App['page']> {
  const file = session.files.file('doc.md');
  await writeFile(file, DOC);
  const first = await session.harness.openApp({ files: session.files, answers: { take_opened_file: { value: null } } });
  await first.page.evaluate((entries) => {
    localStorage.clear();
    for (const [name, value] of Object.entries(entries)) localStorage.setItem(`quillora.${name}`, value);
  }, { docsMode: 'true', ...settings });
  await first.close();
  session.app = await session.harness.openApp({ files: session.files, answers: { take_opened_file: { value: file } } });
  await session.app.page.setViewportSize({ width: 1000, height: 700 });
  await session.app.page.locator('.cm-md-link').waitFor();
  return session.app.page;
}

const text = (page: App['page']) => page.evaluate(() => window.__quilloraApp!.store.getState().markdown);
const editorText = (page: App['page']) => page.evaluate(() => document.querySelector('.cm-content')!.textContent);

describe('link and image dialog', () => {
  it('opens "Edit link" on a double click; Enter applies, Escape cancels', async () => {
    const page = await openDoc();
    await page.locator('.cm-md-link').dblclick();
    const dialog = page.getByRole('dialog', { name: 'Edit link' });
    await dialog.waitFor();
    await expect(dialog.locator('.link-dialog-text').inputValue()).resolves.toBe('the site');
    await expect(dialog.locator('.link-dialog-url').inputValue()).resolves.toBe('https://a.org');
    await page.screenshot({ path: path.join(RESULTS_DIR, 'link-dialog-link.png') });

    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.link-dialog').count()).toBe(0);
    await expect(editorText(page)).resolves.toContain('See the site here.');

    await page.locator('.cm-md-link').dblclick();
    await dialog.waitFor();
    await dialog.locator('.link-dialog-url').fill('https://b.org');
    await page.keyboard.press('Enter');
    await expect.poll(() => page.locator('.link-dialog').count()).toBe(0);
    await expect.poll(() => text(page)).toBe(DOC.replace('https://a.org', 'https://b.org'));
  });

  it('keeps Apply disabled while the URL is blank', async () => {
    const page = await openDoc();
    await page.locator('.cm-md-link').dblclick();
    const dialog = page.getByRole('dialog', { name: 'Edit link' });
    await dialog.locator('.link-dialog-url').fill('  ');
    await expect(dialog.locator('.link-dialog-apply').isDisabled()).resolves.toBe(true);
    await page.keyboard.press('Enter');
    await expect(dialog.count()).resolves.toBe(1);
  });

  it('Browse for an image in the document folder writes a relative path', async () => {
    const page = await openDoc();
    await page.locator('img.cm-md-img').dblclick();
    const dialog = page.getByRole('dialog', { name: 'Edit image' });
    await dialog.waitFor();
    await expect(dialog.locator('.link-dialog-width').inputValue()).resolves.toBe('40');
    await page.screenshot({ path: path.join(RESULTS_DIR, 'link-dialog-image.png') });

    session.files.dialogPaths.push(session.files.file('assets/x.png'));
    await dialog.locator('.link-dialog-browse').click();
    await expect.poll(() => dialog.locator('.link-dialog-url').inputValue()).toBe('assets/x.png');
    await dialog.locator('.link-dialog-apply').click();
    await expect.poll(() => text(page)).toBe(DOC.replace(PIXEL, 'assets/x.png'));
    // The preview and the editor ask for the file by the shell's local-file
    // address, which this browser does not know.
    session.app!.errors = session.app!.errors.filter((e) => !e.includes('ERR_UNKNOWN_URL_SCHEME'));
  });

  it('applies to the link it opened on after an outside edit above it', async () => {
    const page = await openDoc();
    await page.locator('.cm-md-link').dblclick();
    const dialog = page.getByRole('dialog', { name: 'Edit link' });
    await dialog.waitFor();
    // The map (or another window) writes the body while the dialog is open.
    await page.evaluate(() => {
      const { getState } = window.__quilloraApp!.store;
      getState().setMarkdown(`# Added above\n\n${getState().markdown}`);
    });
    await expect.poll(() => editorText(page)).toContain('Added above');
    await dialog.locator('.link-dialog-text').fill('new site');
    await page.keyboard.press('Enter');
    await expect.poll(() => text(page)).toBe(`# Added above\n\n${DOC.replace('[the site](https://a.org)', '[new site](https://a.org)')}`);
  });

  it('shows the dialog in the dark palette', async () => {
    const page = await openDoc({ editorThemeMode: 'dark' });
    await page.locator('img.cm-md-img').dblclick();
    await page.getByRole('dialog', { name: 'Edit image' }).waitFor();
    await page.screenshot({ path: path.join(RESULTS_DIR, 'link-dialog-image-dark.png') });
    await page.keyboard.press('Escape');
    await page.locator('.cm-md-link').dblclick();
    await page.getByRole('dialog', { name: 'Edit link' }).waitFor();
    await page.screenshot({ path: path.join(RESULTS_DIR, 'link-dialog-link-dark.png') });
  });
});
