// Auto-save: 600 ms after the last change of a document's text or
// frontmatter, that document (wherever it is by then: shown or in a tab) is
// written to its file. A file that was opened and not changed is never
// rewritten, a file that was not valid UTF-8 is left alone, a file another
// program changed is not written over, and a failure is reported once per
// document until one of its saves succeeds.
import { appStore, findDocument } from '../store';
import { isDamagedText } from './fileText';
import { ChangedOnDisk, reportSaveFailure, writeDocument } from './save';

/** How long after the last change a document is written. */
export const autoSaveDelayMs = 600;

/** Starts auto-saving this window's documents; the returned function stops it and cancels pending writes. */
export function startAutoSave(): () => void {
  const timers = new Map<number, ReturnType<typeof setTimeout>>();
  const reported = new Set<number>();

  async function saveNow(docId: number): Promise<void> {
    timers.delete(docId);
    const entry = findDocument(appStore.getState(), docId);
    const path = entry?.doc.filePath;
    if (!entry || !path || !entry.doc.dirty || isDamagedText(path)) return;
    try {
      await writeDocument(entry.doc, path);
      reported.delete(docId);
    } catch (reason) {
      // A file changed on disk is not a failure to report: the banner asks.
      if (reason instanceof ChangedOnDisk || reported.has(docId)) return;
      reported.add(docId);
      await reportSaveFailure(path, reason);
    }
  }

  const unsubscribe = appStore.subscribe((state, previous) => {
    if (state.markdown === previous.markdown && state.frontmatter === previous.frontmatter) return;
    if (!state.dirty || state.filePath === null) return;
    const { docId } = state;
    clearTimeout(timers.get(docId));
    timers.set(
      docId,
      setTimeout(() => void saveNow(docId), autoSaveDelayMs),
    );
  });

  return () => {
    unsubscribe();
    for (const timer of timers.values()) clearTimeout(timer);
    timers.clear();
  };
}
