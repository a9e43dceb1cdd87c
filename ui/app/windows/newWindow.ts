// Further windows of the program. Each runs its own interface: "seed" makes
// it ask the others for their settings, "open" names its first file.
import { createWebviewWindow } from '../../host/webview';
import { isMobile } from '../platform';
import { focusWindowWithFile } from './fileFind';
import { nextWindowLabel } from './labels';

/** The page address of a new window: "index.html?seed=1", then "&open=" and the form-encoded path. */
export function newWindowUrl(path?: string): string {
  const query = new URLSearchParams({ seed: '1' });
  if (path) query.set('open', path);
  return `index.html?${query.toString()}`;
}

/**
 * Opens a new window, with the file when a path is given. A file that a
 * window shows already brings that window to the front instead (on desktops;
 * touch devices do not ask). An empty path counts as none. A window that
 * cannot be created is logged and nothing else happens.
 */
export async function openInNewWindow(path?: string): Promise<void> {
  if (path && !isMobile && (await focusWindowWithFile(path))) return;
  const label = await nextWindowLabel();
  try {
    await createWebviewWindow(label, { url: newWindowUrl(path), title: 'Quillora', width: 1100, height: 750, center: true });
  } catch (error) {
    console.error('failed to open window', error);
  }
}
