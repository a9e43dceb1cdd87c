// The menu bar in the real program: drawn by the page in WebKitGTK, with the
// File menu opened from its title.
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { RESULTS_DIR, startApp } from './webdriver';
import { waitFor } from './x11';

describe('the menu bar in WebKitGTK', () => {
  it('opens the File menu from its title, below its title, and shows its entries', async () => {
    const app = await startApp();
    try {
      const ready = () => app.executeAsync<boolean>(`arguments[0](document.querySelector('.menubar-menu[data-menu="file"] > .menubar-menu-title') !== null)`);
      await waitFor(ready, 15_000, 'the menu bar');
      const opened = await app.executeAsync<{ labels: string[]; top: number; titleBottom: number }>(
        `const done = arguments[0];
         document.querySelector('.menubar-menu[data-menu="file"] > .menubar-menu-title').click();
         requestAnimationFrame(() => requestAnimationFrame(() => {
           const list = document.querySelector('.menubar-menu[data-menu="file"] > .menubar-dropdown');
           done({
             labels: list ? [...list.querySelectorAll(':scope > .menubar-item .menubar-label, :scope > .menubar-submenu > .menubar-item .menubar-label')].map((e) => e.textContent) : [],
             top: list ? list.getBoundingClientRect().top : -1,
             titleBottom: document.querySelector('.menubar-menu[data-menu="file"] > .menubar-menu-title').getBoundingClientRect().bottom,
           });
         }));`,
      );
      expect(opened.labels).toEqual([
        'New document',
        'New window',
        'Open…',
        'Import',
        'Recent files',
        'Save',
        'Save as…',
        'Copy file path',
        'Export',
        'Print…',
        'Settings…',
      ]);
      expect(opened.top).toBeGreaterThanOrEqual(opened.titleBottom);
      const png = await app.get<string>('/screenshot');
      writeFileSync(path.join(RESULTS_DIR, 'menu-file-webkitgtk.png'), Buffer.from(png, 'base64'));
    } finally {
      await app.close();
    }
  });
});
