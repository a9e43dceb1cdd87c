// The tree widget's edits reach the document one quiet period after the
// last one. While an edit waits, whoever reads or replaces the document can
// flush it (the flush is registered for the life of the view), so an edit
// made just before a tab switch lands in the document it was made in.

/** How long the tree widget waits after the last edit before writing the body. */
export const WRITE_BACK_DELAY = 150;

/** The timer functions the write-back runs on; the page's by default. */
export interface WriteBackTimers {
  set(run: () => void, ms: number): ReturnType<typeof setTimeout>;
  clear(handle: ReturnType<typeof setTimeout>): void;
}

const pageTimers: WriteBackTimers = {
  set: (run, ms) => setTimeout(run, ms),
  clear: (handle) => clearTimeout(handle),
};

/** A debounced write of the view's tree into the store. */
export interface WriteBack {
  /** (Re)starts the quiet period; the write follows when it ends. */
  schedule(): void;
  /** Writes a waiting edit at once; nothing when none waits. */
  flush(): void;
  /** Ends the write-back: a waiting edit is written when `keepPending` says so, else dropped. */
  dispose(keepPending: boolean): void;
}

/**
 * A write-back that calls `write` once per quiet period of `delay` ms and
 * registers its flush with `register` until it is disposed.
 */
export function createWriteBack(
  write: () => void,
  register: (flush: () => void) => () => void,
  delay = WRITE_BACK_DELAY,
  timers: WriteBackTimers = pageTimers,
): WriteBack {
  let timer: ReturnType<typeof setTimeout> | null = null;
  const cancel = (): boolean => {
    if (timer === null) return false;
    timers.clear(timer);
    timer = null;
    return true;
  };
  const flush = (): void => {
    if (cancel()) write();
  };
  const unregister = register(flush);
  return {
    schedule() {
      cancel();
      timer = timers.set(() => {
        timer = null;
        write();
      }, delay);
    },
    flush,
    dispose(keepPending) {
      if (keepPending) flush();
      else cancel();
      unregister();
    },
  };
}
