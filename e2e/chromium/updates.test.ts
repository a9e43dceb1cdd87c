// Updates in the built interface, with the updater's answers held by the
// test: the pill of the scheduled check (in "main" only), and the dialog
// through each phase of Help › Check for updates…, photographed.
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { version as currentVersion } from '../../config/app.json';
import { openDocument, RESULTS_DIR, type App } from './harness';
import { usePageSession } from './fileSession';

const session = usePageSession();
const { harness } = session;

const offer = { rid: 1, version: '9.9.9', currentVersion, notes: 'Faster maps.\n<b>not markup</b>', date: null };

/**
 * Holds every updater and restart command of the page until the test
 * answers it with `answer`.
 */
async function holdUpdater(a: App): Promise<void> {
  await a.page.evaluate(() => {
    const held: Record<string, { args: unknown; resolve: (envelope: unknown) => void }> = {};
    (window as unknown as { __held: typeof held }).__held = held;
    const bridge = window.__quilloraBridge!;
    const invoke = bridge.invoke.bind(bridge);
    bridge.invoke = (cmd, args) =>
      cmd.startsWith('plugin:updater|') || cmd === 'plugin:process|restart'
        ? new Promise((resolve) => {
            held[cmd] = { args, resolve: resolve as (envelope: unknown) => void };
          })
        : invoke(cmd, args);
  });
}

/** The arguments of the held command `cmd`, once the page has sent it. */
async function heldArgs(a: App, cmd: string): Promise<Record<string, unknown>> {
  const handle = await a.page.waitForFunction((c) => (window as unknown as { __held: Record<string, { args: unknown }> }).__held[c]?.args, cmd);
  return (await handle.jsonValue()) as Record<string, unknown>;
}

async function answer(a: App, cmd: string, envelope: { ok: true; value: unknown } | { ok: false; error: string }): Promise<void> {
  await heldArgs(a, cmd);
  await a.page.evaluate(
    ([c, e]) => {
      const held = (window as unknown as { __held: Record<string, { resolve: (e: unknown) => void } | undefined> }).__held;
      const call = held[c as string]!;
      delete held[c as string];
      call.resolve(e);
    },
    [cmd, envelope] as const,
  );
}

const dialog = (a: App) =>
  a.page.evaluate(() => ({
    title: document.querySelector('.upd-title')?.textContent ?? null,
    msg: document.querySelector('.upd-msg')?.textContent ?? null,
    detail: document.querySelector('.upd-detail')?.textContent ?? null,
    count: document.querySelector('.upd-count')?.textContent ?? null,
    fill: (document.querySelector('.upd-fill') as HTMLElement | null)?.style.width ?? null,
    buttons: [...document.querySelectorAll('.upd-actions button')].map((b) => b.textContent),
  }));

const shot = (a: App, name: string) => a.page.screenshot({ path: path.join(RESULTS_DIR, `updates-${name}.png`) });

describe('the update dialog', () => {
  it('goes through checking, available, downloading with its count, ready, a cancelled and a failed restart', async () => {
    const a = (session.app = await openDocument(harness, '# Notes\n'));
    await holdUpdater(a);
    await a.page.locator('.menubar-menu[data-menu="help"] > .menubar-menu-title').click();
    await a.page.locator('.menubar-item[data-id="update.check"]').click();
    await a.page.locator('.upd-dialog').waitFor();
    expect(await dialog(a)).toMatchObject({ title: 'Checking for updates', msg: 'Checking…', buttons: ['Close'] });
    await shot(a, 'checking');

    await answer(a, 'plugin:updater|check', { ok: true, value: offer });
    await expect.poll(() => dialog(a)).toMatchObject({
      title: 'A new version is available',
      msg: `Quillora 9.9.9 is available. (current: ${currentVersion})`,
      detail: offer.notes,
      buttons: ['Download', 'Later'],
    });
    await shot(a, 'available');

    await a.page.getByRole('button', { name: 'Download' }).click();
    const { channel } = await heldArgs(a, 'plugin:updater|download');
    await a.emit(channel as string, { event: 'Started', data: { contentLength: 10_485_760 } });
    await a.emit(channel as string, { event: 'Progress', data: { chunkLength: 2_621_440 } });
    await a.emit(channel as string, { event: 'Progress', data: { chunkLength: 2_621_440 } });
    await expect.poll(() => dialog(a)).toMatchObject({
      title: 'A new version is available',
      msg: 'Downloading 9.9.9…',
      count: '5.0 / 10.0 MB',
      fill: '50%',
      buttons: ['Continue in background'],
    });
    await shot(a, 'downloading');

    await answer(a, 'plugin:updater|download', { ok: true, value: null });
    await expect.poll(() => dialog(a)).toMatchObject({
      title: 'Update ready',
      msg: '9.9.9 downloaded — restart to install.',
      buttons: ['Restart now', 'Later'],
    });
    await shot(a, 'ready');

    await a.page.getByRole('button', { name: 'Restart now' }).click();
    await answer(a, 'plugin:updater|install', { ok: true, value: null });
    // A window whose user kept it calls the restart off: installed, still ready.
    await answer(a, 'plugin:process|restart', { ok: false, error: 'restart cancelled' });
    await expect.poll(() => dialog(a)).toMatchObject({ title: 'Update ready', buttons: ['Restart now', 'Later'] });
    // Asked again, only the restart is: it fails, named.
    await a.page.getByRole('button', { name: 'Restart now' }).click();
    await answer(a, 'plugin:process|restart', { ok: false, error: 'the program cannot start again' });
    await expect.poll(() => dialog(a)).toMatchObject({
      title: 'Update failed',
      msg: 'Could not fetch the update.',
      detail: 'the program cannot start again',
      buttons: ['Try again', 'Close'],
    });
    await shot(a, 'error');

    // Escape closes it, and Help › Check for updates… opens it again without a new check.
    await a.page.keyboard.press('Escape');
    await expect.poll(() => a.page.locator('.upd-dialog').count()).toBe(0);
    await a.page.locator('.menubar-menu[data-menu="help"] > .menubar-menu-title').click();
    await a.page.locator('.menubar-item[data-id="update.check"]').click();
    await a.page.locator('.upd-dialog').waitFor();
    // The update is held: no second check is sent.
    expect(await a.page.evaluate(() => Object.keys((window as unknown as { __held: object }).__held))).toEqual([]);
    expect(await dialog(a)).toMatchObject({ title: 'Update failed', buttons: ['Try again', 'Close'] });
  });
});

describe('the scheduled check', () => {
  it.each([
    ['main', true],
    ['win-0', false],
  ])('in "%s" it runs 30 s after start, silently, and a found version shows the pill: %s', async (label, pill) => {
    const a = (session.app = await harness.openApp({
      label,
      answers: { take_opened_file: { value: null }, 'plugin:updater|check': { value: offer } },
    }));
    await a.page.clock.install();
    await a.page.reload();
    await a.page.waitForFunction(() => window.__quilloraApp !== undefined);
    const checks = async () => (await a.standIn()).calls.filter((c) => c.cmd === 'plugin:updater|check').length;
    await a.page.clock.runFor(29_000);
    expect(await checks()).toBe(0);
    await a.page.clock.runFor(1_000);
    await expect.poll(checks).toBe(pill ? 1 : 0);
    if (!pill) return;
    await a.page.locator('.upd-pill').waitFor();
    expect(await a.page.locator('.upd-pill').textContent()).toBe('⬆Quillora 9.9.9 is availableView✕');
    expect(await a.page.locator('.upd-dialog').count()).toBe(0);
    await shot(a, 'pill');
    await a.page.locator('.upd-pill-open').click();
    await expect.poll(() => dialog(a)).toMatchObject({ msg: `Quillora 9.9.9 is available. (current: ${currentVersion})` });
  });
});
