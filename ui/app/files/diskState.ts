// What this window knows of each open document's file on disk: the version
// it last read or wrote (so that a write can tell whether another program
// changed the file since), whether the file began with a byte-order mark (so
// that a save keeps it), and which writes are under way (so that a change
// report caused by our own write is not taken for another program's).

interface DiskFile {
  version: string | null;
  bom: boolean;
}

const files = new Map<string, DiskFile>();
const writing = new Map<string, number>();
const writeEndListeners = new Set<(path: string) => void>();

/** Notes a read of, or a write to, the file at `path`: the version it has now and whether it begins with a byte-order mark. */
export function noteDiskFile(path: string, version: string | null, bom: boolean): void {
  files.set(path, { version, bom });
}

/** The version of the file at `path` as this window last read or wrote it; null when unknown. */
export function knownVersion(path: string | null): string | null {
  return path === null ? null : (files.get(path)?.version ?? null);
}

/** True when the file at `path` began with a byte-order mark when last read or written. */
export function hasByteOrderMark(path: string | null): boolean {
  return path !== null && files.get(path)?.bom === true;
}

/** Carries what is known of a file to its new name after a rename. */
export function moveDiskState(from: string, to: string): void {
  const known = files.get(from);
  if (!known) return;
  files.delete(from);
  files.set(to, known);
}

/** Runs `write` as a write of ours to `path`; change reports meanwhile wait for its end. */
export async function whileWriting<T>(path: string, write: () => Promise<T>): Promise<T> {
  writing.set(path, (writing.get(path) ?? 0) + 1);
  try {
    return await write();
  } finally {
    const left = (writing.get(path) ?? 1) - 1;
    if (left > 0) writing.set(path, left);
    else {
      writing.delete(path);
      for (const listener of [...writeEndListeners]) listener(path);
    }
  }
}

/** True while a write of ours to `path` is under way. */
export function isWriting(path: string): boolean {
  return writing.has(path);
}

/** Calls `listener` each time the last write of ours to a path ends; the returned function stops it. */
export function onWriteEnd(listener: (path: string) => void): () => void {
  writeEndListeners.add(listener);
  return () => writeEndListeners.delete(listener);
}
