import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { productName, version } from '../../config/app.json';
import { RESULTS_DIR, startHarness, type Harness } from './harness';

let harness: Harness;

beforeAll(async () => {
  harness = await startHarness();
});

afterAll(async () => {
  await harness?.close();
});

describe('boot', () => {
  it('shows the product name and version, even when the host has no opened file', async () => {
    const app = await harness.openApp();
    const { page } = app;

    await expect.poll(() => page.locator('h1').textContent()).toBe(productName);
    await expect(page.locator('body').innerText()).resolves.toContain(`Version ${version}`);
    expect(version).toBe('0.5.27');
    await expect(page.title()).resolves.toBe('Quillora');
    await expect(page.locator('#opened-file').textContent()).resolves.toBe('');

    const icon = await page.request.get(`${harness.baseUrl}/favicon.svg`);
    expect(icon.headers()['content-type']).toBe('image/svg+xml');
    expect(app.errors).toEqual([]);
    await app.close();
  });

  it('shows the file the host kept at launch', async () => {
    const app = await harness.openApp({ answers: { take_opened_file: { value: '/tmp/a b.md' } } });

    await expect.poll(() => app.page.locator('#opened-file').textContent()).toBe('/tmp/a b.md');
    await app.page.screenshot({ path: path.join(RESULTS_DIR, 'boot.png') });
    expect(app.errors).toEqual([]);
    await app.close();
  });

  it('listens for "open-file" before taking the opened file, and shows a later path as text', async () => {
    const app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    const { page } = app;
    const dialogs: string[] = [];
    page.on('dialog', (dialog) => {
      dialogs.push(dialog.message());
      void dialog.dismiss();
    });

    await expect.poll(async () => (await app.standIn()).calls.map((c) => c.cmd)).toEqual(['take_opened_file']);
    const { listens } = await app.standIn();
    expect(listens).toEqual([{ event: 'open-file', afterCalls: 0 }]);

    const hostile = '<img src=x onerror=alert(1)>.md';
    await app.emit('open-file', hostile);

    await expect.poll(() => page.locator('#opened-file').textContent()).toBe(hostile);
    await expect(page.locator('img').count()).resolves.toBe(0);
    expect(dialogs).toEqual([]);
    expect(app.errors).toEqual([]);
    await app.close();
  });
});
