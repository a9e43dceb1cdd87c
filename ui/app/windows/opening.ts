// The files this window is opening and has not shown yet: its own opens
// between the decision and the store, and the windows it created for a file
// whose page has not spoken for itself yet. "Is this file open already?"
// decisions of this window run one at a time, each after the one before has
// noted what it opens, so two requests for one file never both open it.

/** A file being opened: here (`label` is null) or in the window `label` that this window created for it. */
export interface Opening {
  readonly path: string;
  readonly label: string | null;
}

const openings = new Set<Opening>();
let decisions: Promise<unknown> = Promise.resolve();

/** Runs `decide` after every decision queued before it has finished. */
export function decideInTurn<T>(decide: () => Promise<T>): Promise<T> {
  const turn = decisions.then(decide);
  decisions = turn.catch(() => {});
  return turn;
}

/** Notes that this window opens `path`; the returned function ends that once the document shows or the open failed. */
export function noteOpeningHere(path: string): () => void {
  const opening: Opening = { path, label: null };
  openings.add(opening);
  return () => void openings.delete(opening);
}

/** Notes that the window `label`, created by this one, opens `path` (an earlier note for that label goes). */
export function noteOpeningIn(label: string, path: string): void {
  forgetOpeningIn(label);
  openings.add({ path, label });
}

/** Forgets what the window `label` was noted to open: it speaks for itself now, or is gone. */
export function forgetOpeningIn(label: string): void {
  for (const opening of openings) if (opening.label === label) openings.delete(opening);
}

/** The files being opened, here (`label` null) or in windows this one created. */
export function currentOpenings(): Opening[] {
  return [...openings];
}

let queryHold: (() => void) | null = null;

/**
 * Notes the file of this page's "open" query as opening here from the
 * page's start, before it answers other windows, until `releaseQueriedFile`.
 */
export function holdQueriedFile(path: string | null): void {
  queryHold?.();
  queryHold = path ? noteOpeningHere(path) : null;
}

/** Ends the note of `holdQueriedFile`: the intake has opened that file, or could not. */
export function releaseQueriedFile(): void {
  queryHold?.();
  queryHold = null;
}

/** Forgets every note, hold and queued decision, as a page that has just started: for tests. */
export function resetOpenings(): void {
  openings.clear();
  queryHold = null;
  decisions = Promise.resolve();
}
