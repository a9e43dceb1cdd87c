// Window labels: the one this page runs in, and the next free one for a
// window the interface creates. The host grants its commands to "main" and
// "win-*" only, so every created window is labelled "win-" and a number.
import { getTransport } from '../../host/transport';
import { getAllWindows } from '../../host/window';

const CREATED_PREFIX = 'win-';

/** The label of the window the page runs in, or "" when the shell cannot tell. */
export function currentWindowLabel(): string {
  return getTransport()?.label ?? '';
}

/**
 * "win-" and the smallest number not in use (so a closed window's number is
 * taken again); "win-" and the time in milliseconds when the windows cannot
 * be listed.
 */
export async function nextWindowLabel(): Promise<string> {
  let labels: unknown;
  try {
    labels = await getAllWindows();
  } catch {
    labels = null;
  }
  if (!Array.isArray(labels)) return CREATED_PREFIX + Date.now();
  const taken = new Set(labels);
  let n = 0;
  while (taken.has(CREATED_PREFIX + n)) n++;
  return CREATED_PREFIX + n;
}
