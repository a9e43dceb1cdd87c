import { writeFile } from 'node:fs/promises';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createFileHost, type FileHost } from './fileHost';
import { usePageSession } from './fileSession';

const { harness } = usePageSession();
let files: FileHost;

beforeAll(async () => {
  files = await createFileHost();
});

afterAll(async () => {
  await files?.remove();
});

describe('boot', () => {
  it('shows the shell titled "Quillora", even when the host has no opened file', async () => {
    const app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    const { page } = app;

    await expect.poll(() => page.locator('.app > .view').count()).toBe(1);
    await expect(page.title()).resolves.toBe('Quillora');
    await expect(page.locator('.tabbar').count()).resolves.toBe(0);
    await expect(page.evaluate(() => document.documentElement.getAttribute('data-mode'))).resolves.toBe('light');

    const icon = await page.request.get(`${harness.baseUrl}/favicon.svg`);
    expect(icon.headers()['content-type']).toBe('image/svg+xml');
    expect(app.errors).toEqual([]);
    await app.close();
  });

  it('listens for "open-file" before taking the opened file', async () => {
    const app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    await expect.poll(async () => (await app.standIn()).calls.some((c) => c.cmd === 'take_opened_file')).toBe(true);
    const { calls, listens } = await app.standIn();
    const take = calls.findIndex((c) => c.cmd === 'take_opened_file');
    const openFileListen = listens.find((l) => l.event === 'open-file');
    expect(openFileListen).toBeDefined();
    expect(openFileListen!.afterCalls).toBeLessThanOrEqual(take);
    await app.close();
  });

  it('opens the file the host kept at launch, and shows a hostile name only as text', async () => {
    const hostile = files.file('<img src=x onerror=alert(1)>.md');
    await writeFile(hostile, '# Hello\n');
    const app = await harness.openApp({ files, answers: { take_opened_file: { value: hostile } } });
    const { page } = app;
    const dialogs: string[] = [];
    page.on('dialog', (dialog) => {
      dialogs.push(dialog.message());
      void dialog.dismiss();
    });

    await expect.poll(() => page.title()).toBe('<img src=x onerror=alert(1)>.md - Quillora');
    await expect(page.locator('img').count()).resolves.toBe(0);
    expect(dialogs).toEqual([]);
    expect(app.errors).toEqual([]);
    await app.close();
  });
});
