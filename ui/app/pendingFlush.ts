// Views that hold an edit back for a short debounce register a callback here;
// whoever is about to read or replace the document first calls
// `flushPendingEdits`, so that no keystroke waits in a view while the
// document is saved, undone or swapped for another.

type Flush = () => void;

const callbacks = new Set<Flush>();

/**
 * Adds a callback that writes the view's pending edit into the store at once
 * (a callback registered again keeps its one entry); the returned function
 * removes it.
 */
export function registerPendingFlush(flush: Flush): () => void {
  callbacks.add(flush);
  return () => {
    callbacks.delete(flush);
  };
}

/**
 * Calls every registered callback, in registration order. A callback that
 * throws does not keep the others from running; the first failure is
 * rethrown once all have run.
 */
export function flushPendingEdits(): void {
  let failure: { error: unknown } | undefined;
  for (const flush of [...callbacks]) {
    try {
      flush();
    } catch (error) {
      failure ??= { error };
    }
  }
  if (failure) throw failure.error;
}
