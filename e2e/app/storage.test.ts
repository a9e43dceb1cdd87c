// Local storage belongs to the user's data folder and outlives the program.
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, expect, it } from 'vitest';
import { startApp } from './webdriver';

let dataHome = '';

afterAll(async () => {
  // The web process may still be writing its caches for a moment after the program has gone.
  if (dataHome) await rm(dataHome, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

it('keeps local storage across launches in the data folder', async () => {
  dataHome = await mkdtemp(path.join(tmpdir(), 'quillora-storage-'));
  const first = await startApp({ dataHome });
  await first.executeAsync(`localStorage.setItem('quillora.probe', 'kept ✓'); arguments[0]();`);
  await first.close();
  expect(existsSync(path.join(dataHome, 'com.vardin.quillora', 'webview'))).toBe(true);

  const second = await startApp({ dataHome });
  try {
    const value = await second.executeAsync<string | null>(`arguments[0](localStorage.getItem('quillora.probe'));`);
    expect(value).toBe('kept ✓');
  } finally {
    await second.close();
  }
});
