// Following links from the editor or a map node: addresses go to the system,
// Markdown files open as documents, other local files in their own program.
import { exists } from '../../host/fs';
import { openPath, openUrl } from '../../host/opener';
import { isMobile } from '../platform';
import { appStore } from '../store';
import { openInNewWindow } from '../windows';
import { openFile } from './open';
import { isMarkdownPath, resolveLinkPath } from './paths';

/** Hands an address to the system; where it refuses, a browser window of the page shows it. Nothing is reported. */
export async function openExternal(url: string): Promise<void> {
  try {
    await openUrl(url);
  } catch {
    window.open(url, '_blank', 'noopener');
  }
}

/** The local file a link target names, relative targets read against the active document's folder; null for addresses. */
export function resolveLocalLinkPath(target: string): string | null {
  return resolveLinkPath(target, appStore.getState().filePath);
}

/** Opens a Markdown file as a document (a new window in window mode); false when it must go to the system instead. */
async function openAsDocument(path: string): Promise<boolean> {
  if (!isMobile && appStore.getState().windowMode === 'window') {
    if (!(await exists(path))) return false;
    await openInNewWindow(path);
  } else {
    await openFile(path);
  }
  return true;
}

/** Opens a link target; failures end in the system's default program, and a failure there on the console. */
export async function openLink(target: string): Promise<void> {
  const path = resolveLocalLinkPath(target);
  if (path === null) {
    await openExternal(target);
    return;
  }
  if (isMarkdownPath(path)) {
    try {
      if (await openAsDocument(path)) return;
    } catch {
      // Falls through to the system's program.
    }
  }
  try {
    await openPath(path);
  } catch (error) {
    console.error('failed to open link', path, error);
  }
}
