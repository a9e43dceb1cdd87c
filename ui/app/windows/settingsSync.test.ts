import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createStandIn } from '../../host/standin';
import { setTransport } from '../../host/transport';
import { useMemoryHost } from '../files/testHost';
import { MemoryStorage } from '../settings/memoryStorage';
import { countNotifications, useFreshStore } from '../store/testStore';
import { initSettingsSync, settingsSnapshotWaitMs, storageSnapshot } from './settingsSync';
import { serveWindows, type WindowsHost } from './testWindows';

const { state, storage } = useFreshStore(() => ({ startWithExample: 'false', recentFiles: '["/d/a.md"]' }));
const host = useMemoryHost();
let windows: WindowsHost;
beforeEach(() => {
  // The page's storage class: the sync wraps its prototype, as in a browser.
  vi.stubGlobal('Storage', MemoryStorage);
  windows = serveWindows(host().standIn, ['main', 'win-0', 'win-1']);
});
afterEach(async () => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  // Leaves the page unsynced, so the next test's store building sends nothing.
  setTransport(null);
  await initSettingsSync({ seed: false });
});

const KV = 'quillora://settings-kv';
const REQUEST = 'quillora://settings-request';
const SNAPSHOT = 'quillora://settings-snapshot';

/** Lets queued work (broadcasts, the batched reload) run. */
const flush = () => new Promise((r) => setTimeout(r, 0));
const sent = (event: string) => windows.emitted.filter((e) => e.event === event).map((e) => e.payload);

describe('writes of this window', () => {
  beforeEach(() => initSettingsSync({ seed: false }));

  it('every write and removal of a "quillora." key is broadcast under this window\'s label', async () => {
    state().setThemeColor('#e11d48');
    state().clearRecentFiles();
    await flush();
    expect(sent(KV)).toEqual([
      { from: 'main', key: 'quillora.themeColor', value: '#e11d48' },
      { from: 'main', key: 'quillora.recentFiles', value: null },
    ]);
  });

  it('other keys, other storages and refused writes are not broadcast', async () => {
    localStorage.setItem('document.draft', 'x');
    new MemoryStorage().setItem('quillora.themeColor', '#000000');
    storage().refuseWrites = true;
    expect(() => localStorage.setItem('quillora.themeColor', '#111111')).toThrow();
    await flush();
    expect(sent(KV)).toEqual([]);
    expect(Object.keys(storage().snapshot())).not.toContain('setItem');
  });
});

describe('writes of other windows', () => {
  beforeEach(() => initSettingsSync({ seed: false }));

  it('a write is stored and shown without being broadcast again', async () => {
    host().standIn.emit(KV, { from: 'win-0', key: 'quillora.themeColor', value: '#e11d48' }, 'win-0');
    await flush();
    expect(storage().getItem('quillora.themeColor')).toBe('#e11d48');
    expect(state().themeColor).toBe('#e11d48');
    expect(sent(KV)).toEqual([]);
  });

  it('a removal removes the key and the setting falls back', async () => {
    host().standIn.emit(KV, { from: 'win-0', key: 'quillora.recentFiles', value: null }, 'win-0');
    await flush();
    expect(storage().getItem('quillora.recentFiles')).toBeNull();
    expect(state().recentFiles).toEqual([]);
  });

  it('a burst of writes in one task gives one reload', async () => {
    const notifications = countNotifications();
    const reloadSettings = vi.spyOn(state(), 'reloadSettings');
    host().standIn.emit(KV, { from: 'win-0', key: 'quillora.themeColor', value: '#e11d48' }, 'win-0');
    host().standIn.emit(KV, { from: 'win-1', key: 'quillora.splitRatio', value: '0.3' }, 'win-1');
    host().standIn.emit(KV, { from: 'win-0', key: 'quillora.recentFiles', value: null }, 'win-0');
    await flush();
    expect(reloadSettings).toHaveBeenCalledTimes(1);
    expect(notifications()).toBe(1);
    expect([state().themeColor, state().splitRatio, state().recentFiles]).toEqual(['#e11d48', 0.3, []]);
  });

  it.each([
    ['a key outside the settings', { from: 'win-0', key: 'draft', value: 'x' }, 'win-0'],
    ['a number as the value', { from: 'win-0', key: 'quillora.splitRatio', value: 0.3 }, 'win-0'],
    ['an object as the value', { from: 'win-0', key: 'quillora.splitRatio', value: { v: '0.3' } }, 'win-0'],
    ['no value at all', { from: 'win-0', key: 'quillora.splitRatio' }, 'win-0'],
    ['a key that is no text', { from: 'win-0', key: 7, value: 'x' }, 'win-0'],
    ['a forged sender', { from: 'win-0', key: 'quillora.splitRatio', value: '0.3' }, 'win-1'],
    ["this window's label, forged", { from: 'main', key: 'quillora.splitRatio', value: '0.3' }, 'win-1'],
    ['an unstamped event', { from: 'win-0', key: 'quillora.splitRatio', value: '0.3' }, undefined],
    ["this window's own broadcast", { from: 'main', key: 'quillora.splitRatio', value: '0.3' }, 'main'],
  ])('%s is skipped', async (_, message, stamp) => {
    const before = storage().snapshot();
    const notifications = countNotifications();
    host().standIn.emit(KV, message, stamp);
    await flush();
    expect(storage().snapshot()).toEqual(before);
    expect(notifications()).toBe(0);
  });

  it('a write the storage refuses changes nothing and reloads nothing', async () => {
    const notifications = countNotifications();
    storage().refuseWrites = true;
    host().standIn.emit(KV, { from: 'win-0', key: 'quillora.themeColor', value: '#e11d48' }, 'win-0');
    await flush();
    expect(notifications()).toBe(0);
    storage().refuseWrites = false;
    state().setThemeColor('#123456');
    await flush();
    expect(sent(KV)).toEqual([{ from: 'main', key: 'quillora.themeColor', value: '#123456' }]);
  });
});

describe('snapshots', () => {
  it('a window started with "seed" asks once and applies only the first snapshot addressed to it', async () => {
    windows.onEmit = (event) => {
      if (event !== REQUEST) return;
      const emit = (to: string, data: unknown, from: string) => host().standIn.emit(SNAPSHOT, { to, data }, from);
      emit('win-1', { 'quillora.themeColor': '#000000' }, 'win-0');
      emit('main', { 'quillora.themeColor': '#e11d48', 'quillora.splitRatio': 7, 'draft.text': 'x', 'quillora.language': 'ko' }, 'win-0');
      emit('main', { 'quillora.themeColor': '#111111', 'quillora.fontSize': '20' }, 'win-1');
    };
    await initSettingsSync({ seed: true });
    expect(sent(REQUEST)).toEqual([{ from: 'main' }]);
    expect(storage().snapshot()).toMatchObject({ 'quillora.themeColor': '#e11d48', 'quillora.language': 'ko' });
    expect(Object.keys(storage().snapshot())).not.toContain('draft.text');
    expect(storage().getItem('quillora.fontSize')).toBeNull();
    expect(storage().getItem('quillora.splitRatio')).toBeNull();
    expect([state().themeColor, state().language]).toEqual(['#e11d48', 'ko']);
    expect(sent(KV)).toEqual([]);
  });

  it(`without an answer the start-up goes on after ${settingsSnapshotWaitMs} ms with its own settings`, async () => {
    vi.useFakeTimers();
    let done = false;
    void initSettingsSync({ seed: true }).then(() => (done = true));
    await vi.advanceTimersByTimeAsync(settingsSnapshotWaitMs - 1);
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(done).toBe(true);
    expect(state().recentFiles).toEqual(['/d/a.md']);
  });

  it('a window answers only once its own start-up is over, and only requests of other windows', async () => {
    vi.useFakeTimers();
    const ask = (from: string, stamp: string) => host().standIn.emit(REQUEST, { from }, stamp);
    const started = initSettingsSync({ seed: true });
    await vi.advanceTimersByTimeAsync(0);
    ask('win-1', 'win-1');
    await vi.advanceTimersByTimeAsync(settingsSnapshotWaitMs);
    await started;
    expect(sent(SNAPSHOT)).toEqual([]);
    ask('win-0', 'win-1');
    ask('main', 'main');
    ask('win-1', 'win-1');
    await vi.advanceTimersByTimeAsync(0);
    expect(sent(SNAPSHOT)).toEqual([{ to: 'win-1', data: storageSnapshot() }]);
    expect(sent(SNAPSHOT)[0]).toMatchObject({ data: { 'quillora.startWithExample': 'false', 'quillora.recentFiles': '["/d/a.md"]' } });
  });
});

describe('where the sync cannot run', () => {
  it('outside the shell nothing is listened to and no write is sent', async () => {
    const standIn = host().standIn;
    setTransport(null);
    await initSettingsSync({ seed: true });
    setTransport(standIn);
    state().setThemeColor('#e11d48');
    await flush();
    expect(standIn.listens).toEqual([]);
    expect(windows.emitted).toEqual([]);
  });

  it('listeners the shell refuses leave the window unsynced with one console line, without waiting', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const refusing = createStandIn({}, 'win-0');
    refusing.listen = () => {
      throw new Error('listening is not permitted');
    };
    const refused = serveWindows(refusing);
    setTransport(refusing);
    vi.useFakeTimers();
    let done = false;
    void initSettingsSync({ seed: true }).then(() => (done = true));
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(true);
    state().setThemeColor('#e11d48');
    await vi.advanceTimersByTimeAsync(0);
    expect(refused.emitted).toEqual([]);
    expect(error).toHaveBeenCalledTimes(1);
  });
});
