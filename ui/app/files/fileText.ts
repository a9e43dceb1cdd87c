// Reading a document file: its bytes are decoded strictly as UTF-8, so that a
// file in another encoding is noticed instead of being quietly rewritten with
// replacement characters on the next save.
import { fileVersion, readFile } from '../../host/fs';

/** A file's text, whether its bytes were valid UTF-8, and whether they began with a byte-order mark. */
export interface DecodedText {
  text: string;
  valid: boolean;
  bom: boolean;
}

const byteOrderMark = [0xef, 0xbb, 0xbf];

/**
 * The bytes as text without a leading byte-order mark. Invalid UTF-8 gives the
 * text with U+FFFD in place of each bad sequence and `valid` false.
 */
export function decodeFileBytes(bytes: Uint8Array): DecodedText {
  const bom = byteOrderMark.every((byte, index) => bytes[index] === byte);
  try {
    return { text: new TextDecoder('utf-8', { fatal: true }).decode(bytes), valid: true, bom };
  } catch {
    return { text: new TextDecoder('utf-8').decode(bytes), valid: false, bom };
  }
}

/** A document file as read: its text and the version the file had. */
export interface DocumentFile extends DecodedText {
  /** The file's version when the read began; null when the host did not say. */
  version: string | null;
}

/**
 * Reads a document file; a failed read rejects with the host's failure text.
 * The version is taken before the bytes, so a change made during the read
 * shows as a change later rather than being missed.
 */
export async function readDocumentText(path: string): Promise<DocumentFile> {
  const version = await fileVersion(path).catch(() => null);
  return { ...decodeFileBytes(await readFile(path)), version };
}

/** True when a read failed because the path names a folder (the system's "Is a directory", error 21). */
export function isFolderFailure(reason: unknown): boolean {
  return /\(os error 21\)/.test(reason instanceof Error ? reason.message : String(reason));
}

// Files whose text was not valid UTF-8 when read, by path: writing them back
// would replace their bytes for good, so only an explicit, confirmed Save does.
const damagedPaths = new Set<string>();

/** Notes whether the file at `path` read as valid UTF-8. */
export function noteFileText(path: string, valid: boolean): void {
  if (valid) damagedPaths.delete(path);
  else damagedPaths.add(path);
}

/** True while the file at `path` is known to hold bytes that are not UTF-8 text. */
export function isDamagedText(path: string | null): boolean {
  return path !== null && damagedPaths.has(path);
}
