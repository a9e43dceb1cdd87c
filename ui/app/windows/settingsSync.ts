// Keeps the settings of all windows equal. Every write of a "quillora." key in
// local storage is broadcast; the other windows store it and reload their
// settings once per task. A window created with "seed" asks the others for
// a snapshot of every such key before it renders; a window answers only once
// its own start-up is over. Documents are never carried.
import { emit } from '../../host/bridge';
import { inShell } from '../../host/transport';
import { reloadLocales } from '../../i18n';
import { appStore } from '../store';
import { currentWindowLabel } from './labels';
import { listenToOtherWindows } from './stamped';

/** The longest time a window started with "seed" waits for a snapshot. */
export const settingsSnapshotWaitMs = 800;

/** The prefix of every key the sync carries. */
export const SYNCED_PREFIX = 'quillora.';

const SETTINGS_KV = 'quillora://settings-kv';
const SETTINGS_REQUEST = 'quillora://settings-request';
const SETTINGS_SNAPSHOT = 'quillora://settings-snapshot';

interface SettingWrite {
  from: string;
  key: string;
  /** The new text, or null for a removal. */
  value: string | null;
}

interface SnapshotRequest {
  from: string;
}

interface Snapshot {
  to: string;
  data: Record<string, string>;
}

// True only while a write of another window is stored, so it is not sent back.
let applyingRemote = false;
// Set once this window's own start-up of the sync is over.
let syncReady = false;
let reloadPending = false;
// The label the mirrored writes are sent under; null while nothing is mirrored.
let mirrorLabel: string | null = null;
let warned = false;

/** Writes the sync's one console line of a page; later failures stay quiet. */
function warnOnce(what: string, error: unknown): void {
  if (warned) return;
  warned = true;
  console.error(what, error);
}

/** Whether an entry of another window may be applied: a "quillora." key with a text, or null for a removal. */
export function isSyncedEntry(key: unknown, value: unknown): key is string {
  return typeof key === 'string' && key.startsWith(SYNCED_PREFIX) && (typeof value === 'string' || value === null);
}

/** Every "quillora." entry of the local storage, key to text. */
export function storageSnapshot(): Record<string, string> {
  const storage = globalThis.localStorage;
  const data: Record<string, string> = {};
  for (let i = 0; i < storage.length; i++) {
    const key = storage.key(i);
    if (key !== null && key.startsWith(SYNCED_PREFIX)) data[key] = storage.getItem(key) ?? '';
  }
  return data;
}

/** Stores (or, for null, removes) an entry without broadcasting it; a refused write is thrown. */
export function applyRemoteSetting(key: string, value: string | null): void {
  applyingRemote = true;
  try {
    if (value === null) globalThis.localStorage.removeItem(key);
    else globalThis.localStorage.setItem(key, value);
  } finally {
    applyingRemote = false;
  }
}

function reloadNow(): void {
  reloadLocales();
  appStore.getState().reloadSettings();
}

/** Reloads the languages and the store's settings once, at the end of the current task. */
export function scheduleSettingsReload(): void {
  if (reloadPending) return;
  reloadPending = true;
  queueMicrotask(() => {
    reloadPending = false;
    reloadNow();
  });
}

function broadcastWrite(key: string, value: string | null): void {
  if (applyingRemote || mirrorLabel === null || !key.startsWith(SYNCED_PREFIX)) return;
  const write: SettingWrite = { from: mirrorLabel, key, value };
  emit(SETTINGS_KV, write).catch((error) => warnOnce('settings sync: a write could not be sent', error));
}

// Storage prototypes whose set and remove operations broadcast already.
const wrapped = new WeakSet<object>();

/**
 * Makes every later write and removal of the page's local storage broadcast
 * itself under `label`. The storage's prototype is wrapped, not the object:
 * assigning `localStorage.setItem` would store an entry named "setItem".
 * Writes of other storages (session storage) pass untouched; a refused write
 * throws before anything is sent; clearing the storage is not mirrored.
 */
export function mirrorStorageWrites(label: string): void {
  mirrorLabel = label;
  const proto = (globalThis as { Storage?: { prototype: Storage } }).Storage?.prototype;
  if (!proto || wrapped.has(proto)) return;
  wrapped.add(proto);
  const setItem = proto.setItem;
  const removeItem = proto.removeItem;
  proto.setItem = function (this: Storage, key: string, value: string): void {
    setItem.call(this, key, value);
    if (this === globalThis.localStorage) broadcastWrite(String(key), String(value));
  };
  proto.removeItem = function (this: Storage, key: string): void {
    removeItem.call(this, key);
    if (this === globalThis.localStorage) broadcastWrite(String(key), null);
  };
}

function onRemoteWrite(write: Partial<SettingWrite>): void {
  if (!isSyncedEntry(write.key, write.value)) return;
  try {
    applyRemoteSetting(write.key, write.value ?? null);
  } catch {
    return; // a full storage: the write is lost, and nothing changed to reload
  }
  scheduleSettingsReload();
}

/** Applies a snapshot's usable entries, in order; false when a write was refused (the rest are skipped). */
function applySnapshot(data: unknown): boolean {
  if (typeof data !== 'object' || data === null || Array.isArray(data)) return true;
  for (const [key, value] of Object.entries(data)) {
    if (!isSyncedEntry(key, value)) continue;
    try {
      applyRemoteSetting(key, value);
    } catch {
      return false;
    }
  }
  return true;
}

/**
 * Asks the other windows for their settings and applies the first snapshot
 * addressed to `label`, then reloads at once. Resolves after that, or after
 * `waitMs` without one; never rejects.
 */
export function requestSettingsSnapshot(label: string, waitMs: number): Promise<void> {
  return new Promise<void>((resolve) => {
    let settled = false;
    let taken = false;
    let stop: (() => void) | undefined;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const settle = (): void => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      stop?.();
      resolve();
    };
    const onSnapshot = (snapshot: Partial<Snapshot>): void => {
      if (settled || taken || snapshot.to !== label) return;
      taken = true;
      // A refused write ends the handling; the start-up goes on when the wait ends.
      if (!applySnapshot(snapshot.data)) return;
      reloadNow();
      settle();
    };
    listenToOtherWindows<Snapshot>(SETTINGS_SNAPSHOT, label, onSnapshot, { namesSender: false }).then(
      (remove) => {
        if (settled) return remove();
        stop = remove;
        timer = setTimeout(settle, waitMs);
        const request: SnapshotRequest = { from: label };
        emit(SETTINGS_REQUEST, request).catch((error) => {
          warnOnce('settings sync: the snapshot request could not be sent', error);
          settle();
        });
      },
      (error) => {
        warnOnce('settings sync: cannot listen for a snapshot', error);
        settle();
      },
    );
  });
}

function answerRequest(label: string, request: Partial<SnapshotRequest>): void {
  if (!syncReady || typeof request.from !== 'string') return;
  const snapshot: Snapshot = { to: request.from, data: storageSnapshot() };
  void emit(SETTINGS_SNAPSHOT, snapshot).catch((error) => warnOnce('settings sync: a snapshot could not be sent', error));
}

/**
 * Starts this window's part of the sync; awaited by the start-up before the
 * interface renders. With `seed` it waits (at most `settingsSnapshotWaitMs`)
 * for the others' settings. Outside the shell it does nothing. When its
 * listeners cannot be registered the window stays unsynced, with one line
 * on the console.
 */
export async function initSettingsSync({ seed }: { seed: boolean }): Promise<void> {
  syncReady = false;
  mirrorLabel = null;
  warned = false;
  if (!inShell()) {
    syncReady = true;
    return;
  }
  const label = currentWindowLabel();
  const stops: Array<() => void> = [];
  try {
    stops.push(await listenToOtherWindows<SettingWrite>(SETTINGS_KV, label, onRemoteWrite));
    stops.push(await listenToOtherWindows<SnapshotRequest>(SETTINGS_REQUEST, label, (request) => answerRequest(label, request)));
  } catch (error) {
    stops.forEach((stop) => stop());
    warnOnce('settings sync unavailable:', error);
    syncReady = true;
    return;
  }
  mirrorStorageWrites(label);
  if (seed) await requestSettingsSnapshot(label, settingsSnapshotWaitMs);
  syncReady = true;
}
