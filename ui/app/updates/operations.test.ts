import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DownloadEvent } from '../../host/updater';
import {
  CHECK_INTERVAL_MS,
  checkForUpdate,
  downloadUpdate,
  FIRST_CHECK_MS,
  installUpdate,
  RESTART_CANCELLED,
  retryUpdate,
  scheduleUpdateChecks,
  useUpdatePlatform,
  type OfferedUpdate,
} from './operations';
import { closeUpdateDialog, getUpdateState, resetUpdateState } from './updateState';

/** A stand-in updater whose answers the test settles by hand. */
function fakeUpdater({ supported = true, main = true } = {}) {
  const calls: string[] = [];
  let answerCheck: (u: OfferedUpdate | null) => void = () => {};
  let failCheck: (reason: string) => void = () => {};
  let events: (e: DownloadEvent) => void = () => {};
  let finishDownload: (error?: string) => void = () => {};
  let installError: string | undefined;
  let relaunchError: string | undefined;
  const update: OfferedUpdate = {
    version: '9.9.9',
    body: 'Fixes',
    download: (onEvent) => {
      calls.push('download');
      events = onEvent;
      return new Promise<void>((resolve, reject) => {
        finishDownload = (error) => (error ? reject(error) : resolve());
      });
    },
    install: async () => {
      calls.push('install');
      if (installError) throw installError;
    },
  };
  const restore = useUpdatePlatform({
    supported,
    isMainWindow: () => main,
    check: () => {
      calls.push('check');
      return new Promise((resolve, reject) => {
        answerCheck = resolve;
        failCheck = (reason) => reject(reason);
      });
    },
    relaunch: async () => {
      calls.push('relaunch');
      if (relaunchError) throw relaunchError;
    },
  });
  return {
    calls,
    update,
    restore,
    offer: (u: OfferedUpdate | null = update) => answerCheck(u),
    failCheck: (reason: string) => failCheck(reason),
    emit: (e: DownloadEvent) => events(e),
    finishDownload: (error?: string) => finishDownload(error),
    failInstall: (reason: string) => (installError = reason),
    failRelaunch: (reason: string | undefined) => (relaunchError = reason),
  };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
let fake: ReturnType<typeof fakeUpdater>;

beforeEach(() => resetUpdateState());
afterEach(() => {
  fake?.restore();
  vi.useRealTimers();
});

/** Checks interactively and lets the check find version 9.9.9. */
async function holdUpdate(interactive = true) {
  const check = checkForUpdate(interactive);
  fake.offer();
  await check;
}

describe('checkForUpdate', () => {
  it('an interactive check that finds nothing opens the dialog up to date', async () => {
    fake = fakeUpdater();
    const check = checkForUpdate(true);
    expect(getUpdateState()).toMatchObject({ phase: 'checking', open: true });
    fake.offer(null);
    await check;
    expect(getUpdateState()).toMatchObject({ phase: 'uptodate', version: null, notes: null, open: true, notice: false });
  });

  it.each([
    ['interactive: the dialog shows it, no pill', true, { open: true, notice: false }],
    ['scheduled: the pill shows it, no dialog', false, { open: false, notice: true }],
  ])('a found version, %s', async (_name, interactive, shown) => {
    fake = fakeUpdater();
    await holdUpdate(interactive);
    expect(getUpdateState()).toMatchObject({ phase: 'available', version: '9.9.9', notes: 'Fixes', received: 0, total: null, ...shown });
  });

  it('empty notes count as none', async () => {
    fake = fakeUpdater();
    const check = checkForUpdate(true);
    fake.offer({ ...fake.update, body: '' });
    await check;
    expect(getUpdateState().notes).toBeNull();
  });

  it.each([
    ['interactive: shown in the dialog', true, true],
    ['scheduled: nothing opens', false, false],
  ])('a failed check, %s', async (_name, interactive, open) => {
    fake = fakeUpdater();
    const check = checkForUpdate(interactive);
    fake.failCheck('the update manifest is malformed: it is not JSON');
    await check;
    expect(getUpdateState()).toMatchObject({ phase: 'error', error: 'the update manifest is malformed: it is not JSON', open, notice: false });
  });

  it('a check while one runs starts no second one; an interactive one opens the dialog on it', async () => {
    fake = fakeUpdater();
    const scheduled = checkForUpdate(false);
    expect(getUpdateState().open).toBe(false);
    await checkForUpdate(false);
    await checkForUpdate(true);
    expect(getUpdateState()).toMatchObject({ phase: 'checking', open: true });
    fake.offer(null);
    await scheduled;
    expect(getUpdateState().phase).toBe('uptodate');
    expect(fake.calls).toEqual(['check']);
  });

  it('with an update held, a check fetches nothing and only opens the dialog', async () => {
    fake = fakeUpdater();
    await holdUpdate(false);
    await checkForUpdate(false);
    expect(getUpdateState().open).toBe(false);
    await checkForUpdate(true);
    expect(getUpdateState()).toMatchObject({ phase: 'available', open: true, notice: false });
    expect(fake.calls).toEqual(['check']);
  });

  it('where updates are not supported, only the interactive check says so', async () => {
    fake = fakeUpdater({ supported: false });
    await checkForUpdate(false);
    expect(getUpdateState().phase).toBe('idle');
    await checkForUpdate(true);
    expect(getUpdateState()).toMatchObject({ phase: 'unsupported', open: true });
    expect(fake.calls).toEqual([]);
  });
});

describe('downloadUpdate', () => {
  it('sums the progress and announces a finish in the background with the pill', async () => {
    fake = fakeUpdater();
    await holdUpdate();
    const download = downloadUpdate();
    expect(getUpdateState()).toMatchObject({ phase: 'downloading', received: 0, total: null, error: null });
    fake.emit({ event: 'Started', data: { contentLength: 10_485_760 } });
    fake.emit({ event: 'Progress', data: { chunkLength: 5_000_000 } });
    fake.emit({ event: 'Progress', data: { chunkLength: 242_880 } });
    fake.emit({ event: 'Finished' });
    expect(getUpdateState()).toMatchObject({ received: 5_242_880, total: 10_485_760 });
    closeUpdateDialog(); // "Continue in background"
    fake.finishDownload();
    await download;
    expect(getUpdateState()).toMatchObject({ phase: 'ready', notice: true, open: false });
  });

  it('a download that announces no size keeps the total unknown; with the dialog open no pill follows', async () => {
    fake = fakeUpdater();
    await holdUpdate();
    const download = downloadUpdate();
    fake.emit({ event: 'Started', data: {} });
    fake.emit({ event: 'Progress', data: { chunkLength: 3_355_443 } });
    fake.finishDownload();
    await download;
    expect(getUpdateState()).toMatchObject({ phase: 'ready', total: null, received: 3_355_443, notice: false, open: true });
  });

  it('a failed download shows its text; "Try again" downloads anew', async () => {
    fake = fakeUpdater();
    await holdUpdate();
    const download = downloadUpdate();
    fake.finishDownload("the download failed: the update's signature check failed");
    await download;
    expect(getUpdateState()).toMatchObject({ phase: 'error', error: "the download failed: the update's signature check failed" });
    const again = retryUpdate();
    expect(getUpdateState().phase).toBe('downloading');
    fake.finishDownload();
    await again;
    expect(fake.calls).toEqual(['check', 'download', 'download']);
  });

  it('without a held update, nothing happens; "Try again" checks again', async () => {
    fake = fakeUpdater();
    await downloadUpdate();
    await installUpdate();
    expect(getUpdateState().phase).toBe('idle');
    const retry = retryUpdate();
    expect(getUpdateState()).toMatchObject({ phase: 'checking', open: true });
    fake.offer(null);
    await retry;
    expect(fake.calls).toEqual(['check']);
  });
});

describe('installUpdate', () => {
  async function ready() {
    await holdUpdate();
    const download = downloadUpdate();
    fake.finishDownload();
    await download;
  }

  it('installs, then restarts', async () => {
    fake = fakeUpdater();
    await ready();
    await installUpdate();
    expect(fake.calls).toEqual(['check', 'download', 'install', 'relaunch']);
  });

  it('a restart that a window\'s user called off leaves the update ready, installed once', async () => {
    fake = fakeUpdater();
    await ready();
    fake.failRelaunch(RESTART_CANCELLED);
    await installUpdate();
    expect(getUpdateState()).toMatchObject({ phase: 'ready', error: null });
    fake.failRelaunch(undefined);
    await installUpdate();
    expect(fake.calls).toEqual(['check', 'download', 'install', 'relaunch', 'relaunch']);
  });

  it('a failed installation shows "Update failed" with its text and keeps the update held', async () => {
    fake = fakeUpdater();
    await ready();
    fake.failInstall('the installation failed: cannot write the update into /opt/q: Permission denied');
    await installUpdate();
    expect(getUpdateState()).toMatchObject({ phase: 'error', error: 'the installation failed: cannot write the update into /opt/q: Permission denied' });
    void retryUpdate();
    expect(getUpdateState().phase).toBe('downloading');
  });
});

describe('scheduleUpdateChecks', () => {
  it('checks 30 s after start in "main", then every day, silently until something is found', async () => {
    vi.useFakeTimers();
    fake = fakeUpdater();
    const stop = scheduleUpdateChecks();
    vi.advanceTimersByTime(FIRST_CHECK_MS - 1);
    expect(fake.calls).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(fake.calls).toEqual(['check']);
    expect(getUpdateState()).toMatchObject({ phase: 'checking', open: false });
    fake.offer(null);
    await vi.advanceTimersByTimeAsync(0);
    expect(getUpdateState()).toMatchObject({ phase: 'uptodate', open: false, notice: false });
    vi.advanceTimersByTime(CHECK_INTERVAL_MS - FIRST_CHECK_MS);
    expect(fake.calls).toEqual(['check', 'check']);
    fake.offer();
    await vi.advanceTimersByTimeAsync(0);
    expect(getUpdateState()).toMatchObject({ phase: 'available', notice: true, open: false });
    // Held from now on: the next day's check fetches nothing.
    vi.advanceTimersByTime(CHECK_INTERVAL_MS);
    expect(fake.calls).toEqual(['check', 'check']);
    stop();
  });

  it.each([
    ['a secondary window', { main: false }],
    ['a device without updates', { supported: false }],
  ])('%s never checks by itself', (_name, options) => {
    vi.useFakeTimers();
    fake = fakeUpdater(options);
    const stop = scheduleUpdateChecks();
    vi.advanceTimersByTime(3 * CHECK_INTERVAL_MS);
    expect(fake.calls).toEqual([]);
    stop();
  });

  it('stops both timers when cleaned up', () => {
    vi.useFakeTimers();
    fake = fakeUpdater();
    scheduleUpdateChecks()();
    vi.advanceTimersByTime(2 * CHECK_INTERVAL_MS);
    expect(fake.calls).toEqual([]);
  });
});
