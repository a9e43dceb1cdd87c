// The settings dialog and About in the real program: the remember-geometry
// switch writes and removes the host's preference file, and the open-source
// list comes from the embedded interface.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { REPO_ROOT, type Session } from './webdriver';
import { waitFor } from './x11';
import { clickIn, existsIn, startAppWithMenuBar } from './menuBarPage';

let app: Session;

beforeAll(async () => {
  app = await startAppWithMenuBar();
});

afterAll(async () => {
  await app?.close();
});

const click = (selector: string) => clickIn(app, selector);
const exists = (selector: string) => existsIn(app, selector);
const text = (selector: string) => app.executeAsync<string | null>(`arguments[0](document.querySelector(${JSON.stringify(selector)})?.textContent ?? null)`);

describe('the settings dialog in the program', () => {
  it('the geometry switch makes and removes its preference file', async () => {
    const marker = path.join(app.prefDir, 'remember-window-geometry');
    const toggle = '.setting-row[data-row="settings.rememberWindowGeometry"] [role="switch"]';
    await click('.menubar-menu[data-menu="file"] > .menubar-menu-title');
    await click('.menubar-item[data-id="file.settings"]');
    await waitFor(() => exists(toggle), 15_000, 'the geometry switch');
    expect(existsSync(marker)).toBe(false);
    await click(toggle);
    await waitFor(async () => existsSync(marker), 15_000, 'the preference file');
    expect(readFileSync(marker, 'utf8')).toBe('1');
    await expect(app.executeAsync(`arguments[0](document.querySelector(${JSON.stringify(toggle)}).getAttribute('aria-checked'))`)).resolves.toBe('true');
    await click(toggle);
    await waitFor(async () => !existsSync(marker), 15_000, 'the preference file removed');
  });

  it('About lists the embedded open-source packages', async () => {
    await click('.settings-nav-item[data-section="about"]');
    await click('.setting-row[data-row="about.oss"] button');
    await waitFor(() => exists('.oss-count'), 15_000, 'the open-source list');
    const total = execFileSync('jq', ['.packages | length', path.join(REPO_ROOT, 'dist', 'third-party-licenses.json')], { encoding: 'utf8' }).trim();
    await expect(text('.oss-count')).resolves.toBe(`${total} packages`);
  });
});
