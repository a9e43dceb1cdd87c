import { windowLabel } from '../../host/bridge';
import { relaunch } from '../../host/process';
import { check, type DownloadEvent } from '../../host/updater';
import { isDesktop } from '../platform';
import { getUpdateState, openUpdateDialog, setUpdateState } from './updateState';

// The update operations of this window, written against the small platform
// they need so that tests can hand in a fake updater.

/** An offered update as the operations use it. */
export interface OfferedUpdate {
  readonly version: string;
  readonly body: string | null;
  download(onEvent: (e: DownloadEvent) => void): Promise<void>;
  install(): Promise<void>;
}

export interface UpdatePlatform {
  /** Updates come from here on this device (desktops). */
  readonly supported: boolean;
  /** This window is the one labelled "main". */
  isMainWindow(): boolean;
  check(): Promise<OfferedUpdate | null>;
  relaunch(): Promise<void>;
}

/** The host's answer when a window's user keeps it during a restart. */
export const RESTART_CANCELLED = 'restart cancelled';

/** When the first scheduled check runs, and how often after that. */
export const FIRST_CHECK_MS = 30_000;
export const CHECK_INTERVAL_MS = 86_400_000;

const hostPlatform: UpdatePlatform = {
  supported: isDesktop,
  isMainWindow: () => {
    try {
      return windowLabel() === 'main';
    } catch {
      return false;
    }
  },
  check,
  relaunch,
};

let platform: UpdatePlatform = hostPlatform;
let held: OfferedUpdate | null = null;
let installed = false;

/** Uses `next` instead of the host (tests); returns the undo, which also forgets the held update. */
export function useUpdatePlatform(next: UpdatePlatform): () => void {
  platform = next;
  held = null;
  installed = false;
  return () => {
    platform = hostPlatform;
    held = null;
    installed = false;
  };
}

/** The platform's updaters are available here: the Help entry and About's row show only then. */
export function updaterSupported(): boolean {
  return platform.supported;
}

const reasonOf = (reason: unknown) => String((reason as { message?: unknown } | null)?.message ?? reason);

/** Looks for a newer version; the interactive form shows its outcome in the dialog, the scheduled one only a find. */
export async function checkForUpdate(interactive: boolean): Promise<void> {
  if (!platform.supported) {
    if (interactive) setUpdateState({ phase: 'unsupported', open: true });
    return;
  }
  if (held) {
    if (interactive) openUpdateDialog();
    return;
  }
  if (getUpdateState().phase === 'checking') {
    if (interactive) setUpdateState({ open: true });
    return;
  }
  setUpdateState({ phase: 'checking', error: null, ...(interactive ? { open: true } : {}) });
  try {
    const update = await platform.check();
    if (!update) {
      setUpdateState({ phase: 'uptodate', version: null, notes: null });
      return;
    }
    held = update;
    setUpdateState({
      phase: 'available',
      version: update.version,
      notes: update.body ? update.body : null,
      received: 0,
      total: null,
      notice: !interactive,
    });
  } catch (reason) {
    setUpdateState({ phase: 'error', error: reasonOf(reason), ...(interactive ? { open: true } : {}), notice: false });
  }
}

/** Downloads the held update, counting its progress. */
export async function downloadUpdate(): Promise<void> {
  const update = held;
  if (!update) return;
  installed = false;
  setUpdateState({ phase: 'downloading', received: 0, total: null, error: null });
  try {
    await update.download((e) => {
      if (e.event === 'Started') {
        const length = e.data.contentLength;
        setUpdateState({ total: typeof length === 'number' ? length : null });
      } else if (e.event === 'Progress') {
        setUpdateState({ received: getUpdateState().received + e.data.chunkLength });
      }
    });
    setUpdateState({ phase: 'ready', notice: !getUpdateState().open });
  } catch (reason) {
    setUpdateState({ phase: 'error', error: reasonOf(reason) });
  }
}

/**
 * Installs the downloaded update and restarts. When a window's user keeps
 * it, nothing restarts and the update stays ready for the next start.
 */
export async function installUpdate(): Promise<void> {
  const update = held;
  if (!update) return;
  try {
    if (!installed) {
      await update.install();
      installed = true;
    }
    await platform.relaunch();
  } catch (reason) {
    const text = reasonOf(reason);
    if (installed && text === RESTART_CANCELLED) {
      setUpdateState({ phase: 'ready' });
      return;
    }
    installed = false;
    setUpdateState({ phase: 'error', error: text });
  }
}

/** "Try again": the held update is downloaded anew, else the check runs again. */
export function retryUpdate(): Promise<void> {
  return held ? downloadUpdate() : checkForUpdate(true);
}

/** Checks 30 s after start and then daily, in the window "main" on desktops only; returns the stop. */
export function scheduleUpdateChecks(): () => void {
  if (!platform.supported || !platform.isMainWindow()) return () => {};
  const first = setTimeout(() => void checkForUpdate(false), FIRST_CHECK_MS);
  const daily = setInterval(() => void checkForUpdate(false), CHECK_INTERVAL_MS);
  return () => {
    clearTimeout(first);
    clearInterval(daily);
  };
}
