// A paste the host runs for the Edit menu or the context menu reaches the
// page as a paste event with no data, like a keyboard paste in WebKitGTK; but
// outside a key press the page may not read the clipboard itself. While such
// a paste runs, the webview's own paste is left to insert the text.

let running = 0;

/** Runs `work` (the host's paste) with the webview's own paste let through. */
export async function whileHostPastes<T>(work: () => Promise<T>): Promise<T> {
  running++;
  try {
    return await work();
  } finally {
    running--;
  }
}

/** True while the host runs a paste. */
export function hostPasteRunning(): boolean {
  return running > 0;
}
