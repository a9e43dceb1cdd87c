// Giving the page a turn between the stages of work on a large text (a file
// of megabytes read, decoded, counted, put into the editor), so that each
// stage runs in a task of its own and the window paints and answers between.

/** From this many characters on, a text's stages each get a task of their own. */
export const LARGE_TEXT_CHARS = 1_000_000;

/** Resolves in a later task, after the page has had its turn (input, painting). */
export function nextTask(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/**
 * Resolves in a task after the page's next frame, so that a run of short
 * tasks cannot hold off painting; after `atMostMs` when no frame comes (a
 * hidden window paints none).
 */
export function nextFrame(atMostMs = 50): Promise<void> {
  if (typeof requestAnimationFrame !== 'function') return nextTask();
  return new Promise((resolve) => {
    let done = false;
    const go = () => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      resolve();
    };
    const timer = setTimeout(go, atMostMs);
    requestAnimationFrame(() => setTimeout(go, 0));
  });
}
