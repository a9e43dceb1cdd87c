// Every way a file reaches this window: the "open" query of its URL, the file
// the host kept at launch, later "open-file" requests, files dropped from the
// desktop and `window.__quilloraOpenUri`. Each ends in `openFile`.
import { invoke, listen } from '../../host/bridge';
import { getTransport } from '../../host/transport';
import { onDragDrop } from '../../host/webview';
import { isMarkdownPath, openFile, registerDisplayName } from '../files';

declare global {
  interface Window {
    /** Opens a document for a host that names documents by URI, with the name to show. */
    __quilloraOpenUri?: (path: string, displayName?: string) => void;
  }
}

/** The label of the window this page runs in, or "" when the shell cannot tell. */
export function currentWindowLabel(): string {
  return getTransport()?.label ?? '';
}

function openQuietly(path: string): Promise<void> {
  return openFile(path).catch((reason: unknown) => console.warn('could not open', path, reason));
}

/** The path the host keeps for a window that was not listening yet, or null; the host forgets it. */
async function takeOpenedFile(): Promise<string | null> {
  try {
    const path = await invoke<string | null>('take_opened_file');
    return typeof path === 'string' ? path : null;
  } catch {
    return null;
  }
}

/**
 * Starts taking files: listens for "open-file" first, so that a request sent
 * while the window starts is not lost, then opens the file of the "open"
 * query or, without one, the file the host kept. Each request also takes the
 * host's kept path, so that a window started later does not open it again.
 * Resolves with the function that stops listening.
 */
export async function startFileIntake(query: URLSearchParams): Promise<() => void> {
  const stop = await listen<unknown>('open-file', (event) => {
    void takeOpenedFile();
    if (typeof event.payload === 'string') void openQuietly(event.payload);
  }).catch(() => () => {});
  const queried = query.get('open');
  const first = queried ?? (await takeOpenedFile());
  if (first !== null) await openQuietly(first);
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
