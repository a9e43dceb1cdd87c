// Every way a file reaches this window: the "open" query of its URL, the file
// the host kept at launch, later "open-file" requests, files dropped from the
// desktop and `window.__quilloraOpenUri`. Each ends in `openFile`, except an
// "open-file" request in window mode "window", which gets a window of its own.
import { invoke, listen } from '../../host/bridge';
import { isFolder } from '../../host/fileIdentity';
import { onDragDrop } from '../../host/webview';
import { translate } from '../../i18n';
import { isFolderFailure, isMarkdownPath, openFile, registerDisplayName, type OpenFileOptions } from '../files';
import { showWarning } from '../files/messages';
import { appStore } from '../store';
import { openInNewWindow, releaseQueriedFile } from '../windows';

declare global {
  interface Window {
    /** Opens a document for a host that names documents by URI, with the name to show. */
    __quilloraOpenUri?: (path: string, displayName?: string) => void;
  }
}

/** Says that `path` is a folder, which is not opened. */
function warnFolder(path: string): Promise<void> {
  return showWarning(translate('file.isFolder', { path }));
}

/** Opens a file from outside; a folder is named in a warning, any other failure only logged. */
function openQuietly(path: string, options?: OpenFileOptions): Promise<void> {
  return openFile(path, options).catch((reason: unknown) =>
    isFolderFailure(reason) ? warnFolder(path) : console.warn('could not open', path, reason),
  );
}

/** The oldest path the host keeps for a window that was not listening yet, or null; the host forgets it. */
async function takeOpenedFile(): Promise<string | null> {
  try {
    const path = await invoke<string | null>('take_opened_file');
    return typeof path === 'string' ? path : null;
  } catch {
    return null;
  }
}

/**
 * An "open-file" request: a window of its own in window mode "window", else
 * this window. A folder gets no window; this one names it in a warning.
 */
async function openRequested(path: string): Promise<void> {
  if (appStore.getState().windowMode !== 'window') return openQuietly(path);
  if (path && (await isFolder(path))) return warnFolder(path);
  return openInNewWindow(path);
}

/**
 * Starts taking files: listens for "open-file" first, so that a request sent
 * while the window starts is not lost (the host sends a file to a listening
 * page and keeps it otherwise, never both), then opens the file of the "open"
 * query (its opener has checked the other windows already) or, without one,
 * the files the host kept: the first in this window, each further one as an
 * "open-file" request. Resolves with the function that stops listening.
 */
export async function startFileIntake(query: URLSearchParams): Promise<() => void> {
  const stop = await listen<unknown>('open-file', (event) => {
    if (typeof event.payload === 'string') void openRequested(event.payload);
  }).catch(() => () => {});
  const queried = query.get('open');
  if (queried !== null) {
    await openQuietly(queried, { dedupe: false });
    releaseQueriedFile();
  } else {
    const first = await takeOpenedFile();
    if (first !== null) {
      await openQuietly(first);
      for (let kept = await takeOpenedFile(); kept !== null; kept = await takeOpenedFile()) await openRequested(kept);
    }
  }
  return stop;
}

/** Installs `window.__quilloraOpenUri`; the returned function removes it. */
export function installOpenUri(): () => void {
  const openUri = (path: string, name?: string): void => {
    if (!path) return;
    if (name) registerDisplayName(path, name);
    void openQuietly(path);
  };
  window.__quilloraOpenUri = openUri;
  return () => {
    if (window.__quilloraOpenUri === openUri) delete window.__quilloraOpenUri;
  };
}

/**
 * Follows files dragged from the desktop: `onActive` tells whether the drag
 * carries a Markdown file (the drop hint shows meanwhile); a drop opens the
 * first Markdown file it holds.
 */
export function listenFileDrops(onActive: (active: boolean) => void): Promise<() => void> {
  return onDragDrop((event) => {
    if (event.type === 'enter') onActive(event.paths.some(isMarkdownPath));
    else if (event.type === 'leave') onActive(false);
    else if (event.type === 'drop') {
      onActive(false);
      const path = event.paths.find(isMarkdownPath);
      if (path !== undefined) void openQuietly(path);
    }
  });
}
