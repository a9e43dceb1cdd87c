// Watching the files of this window's open documents: the host reports each
// change on disk as it happens, and a change another program made is settled
// at once (a clean document takes the new text, one with edits gets the
// banner) instead of waiting for the next save to notice it. Reports caused
// by our own writes are told apart by the file's version.
import { listen } from '../../host/bridge';
import { FILE_CHANGED_EVENT, fileVersion, unwatchFile, watchFile } from '../../host/fs';
import { appStore, openDocuments, type AppState } from '../store';
import { clearDiskConflict, differsFromKnown, settleDiskChange } from './diskChanges';
import { isWriting, onWriteEnd } from './diskState';

function openPaths(state: AppState): Set<string> {
  const paths = new Set<string>();
  for (const { doc } of openDocuments(state)) if (doc.filePath) paths.add(doc.filePath);
  return paths;
}

/** Compares a file's version on disk with the one this window knows, once per report, never during our own write. */
function diskChecker(): { check(path: string): Promise<void>; stop(): void } {
  const busy = new Set<string>();
  const again = new Set<string>();

  async function check(path: string): Promise<void> {
    if (busy.has(path) || isWriting(path)) {
      again.add(path);
      return;
    }
    busy.add(path);
    try {
      const version = await fileVersion(path).catch(() => null);
      if (isWriting(path)) again.add(path);
      else if (differsFromKnown(path, version)) await settleDiskChange(path);
    } finally {
      busy.delete(path);
      if (!isWriting(path) && again.delete(path)) void check(path);
    }
  }

  const stop = onWriteEnd((path) => {
    if (again.delete(path)) void check(path);
  });
  return { check, stop };
}

/**
 * Starts watching the files of the open documents, following the store as
 * documents open and close; the returned function ends every watch.
 */
export async function startDiskWatch(): Promise<() => void> {
  const watched = new Set<string>();
  const checker = diskChecker();
  const stopListening = await listen<{ path?: unknown }>(FILE_CHANGED_EVENT, (event) => {
    const path = event.payload?.path;
    if (typeof path === 'string' && watched.has(path)) void checker.check(path);
  });

  const follow = (state: AppState): void => {
    const paths = openPaths(state);
    for (const path of paths) {
      if (watched.has(path)) continue;
      watched.add(path);
      // A host without file monitors leaves the check to the next save.
      watchFile(path).catch(() => undefined);
    }
    for (const path of [...watched]) {
      if (paths.has(path)) continue;
      watched.delete(path);
      clearDiskConflict(path);
      unwatchFile(path).catch(() => undefined);
    }
  };
  follow(appStore.getState());
  const unsubscribe = appStore.subscribe((state, previous) => {
    if (state.filePath !== previous.filePath || state.tabs !== previous.tabs) follow(state);
  });

  return () => {
    unsubscribe();
    stopListening();
    checker.stop();
    for (const path of watched) unwatchFile(path).catch(() => undefined);
    watched.clear();
  };
}
