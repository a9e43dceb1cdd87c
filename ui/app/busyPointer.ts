// The page's busy pointer: while long work runs that the user started (a map
// capture, a conversion), the pointer shows it everywhere on the page.
// Work that overlaps keeps it until the last piece ends.

/** The page's class while the pointer shows it busy. */
export const BUSY_CLASS = 'ql-busy';

let running = 0;

/** Runs `work` with the busy pointer shown, also until it fails. */
export async function withBusyPointer<T>(work: () => Promise<T>): Promise<T> {
  const page = typeof document === 'undefined' ? null : document.documentElement.classList;
  running++;
  page?.add(BUSY_CLASS);
  try {
    return await work();
  } finally {
    if (--running === 0) page?.remove(BUSY_CLASS);
  }
}
