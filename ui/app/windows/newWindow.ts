// Further windows of the program. Each runs its own interface: "seed" makes
// it ask the others for their settings, "open" names its first file.
import { createWebviewWindow } from '../../host/webview';
import { getAllWindows } from '../../host/window';
import { hasWindowMaterial } from '../../themes/windowMaterial';
import { isMobile } from '../platform';
import { focusWindowWithFile } from './fileFind';
import { nextWindowLabel } from './labels';
import { decideInTurn, noteOpeningIn } from './opening';

/** How often a window tries the next free label when another window took the one it chose. */
export const maxLabelAttempts = 5;

/** The page address of a new window: "index.html?seed=1", then "&open=" and the form-encoded path. */
export function newWindowUrl(path?: string): string {
  const query = new URLSearchParams({ seed: '1' });
  if (path) query.set('open', path);
  return `index.html?${query.toString()}`;
}

async function labelTaken(label: string): Promise<boolean> {
  try {
    return (await getAllWindows()).includes(label);
  } catch {
    return false;
  }
}

/**
 * Creates a window under the next free label and gives that label, or null
 * when no window could be created. A label that another window took
 * meanwhile (its create fails and the window list now has it) moves on to
 * the next free one, at most `maxLabelAttempts` times in all.
 */
async function createNextWindow(path: string | undefined): Promise<string | null> {
  const transparent = await hasWindowMaterial();
  const options = { url: newWindowUrl(path), title: 'Quillora', width: 1100, height: 750, center: true, transparent };
  for (let attempt = 1; ; attempt++) {
    const label = await nextWindowLabel();
    try {
      await createWebviewWindow(label, options);
      return label;
    } catch (error) {
      if (attempt >= maxLabelAttempts || !(await labelTaken(label))) {
        console.error('failed to open window', error);
        return null;
      }
    }
  }
}

/**
 * Opens a new window, with the file when a path is given. A file that a
 * window shows already, or that a window created for it still loads, brings
 * that window to the front instead (on desktops; touch devices do not ask).
 * Requests run one after the other, each deciding once the window of the one
 * before exists. An empty path counts as none. The window is see-through when
 * this launch has a window material. A window that cannot be created is
 * logged and nothing else happens.
 */
export function openInNewWindow(path?: string): Promise<void> {
  return decideInTurn(async () => {
    if (path && !isMobile && (await focusWindowWithFile(path))) return;
    const label = await createNextWindow(path);
    if (path && label !== null) noteOpeningIn(label, path);
  });
}
