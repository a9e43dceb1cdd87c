// Reading a document file: its bytes are decoded strictly as UTF-8, so that a
// file in another encoding is noticed instead of being quietly rewritten with
// replacement characters on the next save.
import { fileVersion, readFileChunks } from '../../host/fs';
import { nextFrame } from '../pageTurn';

/** A file's text, whether its bytes were valid UTF-8, and whether they began with a byte-order mark. */
export interface DecodedText {
  text: string;
  valid: boolean;
  bom: boolean;
}

const byteOrderMark = [0xef, 0xbb, 0xbf];

/** Takes a file's bytes piece by piece; `finish` gives the text, as `decodeFileBytes` would of all of them. */
export interface FileTextDecoder {
  push(chunk: Uint8Array): void;
  finish(): DecodedText;
}

/**
 * A decoder of a file's bytes in pieces, each decoded as it arrives: a
 * character or a line ending split between two pieces comes out whole. The
 * pieces are kept until `finish`, so that text found invalid late is decoded
 * again from the start with U+FFFD in place of each bad sequence.
 */
export function fileTextDecoder(): FileTextDecoder {
  const chunks: Uint8Array[] = [];
  const head: number[] = [];
  const strict = new TextDecoder('utf-8', { fatal: true });
  let parts: string[] = [];
  let valid = true;
  return {
    push(chunk) {
      chunks.push(chunk);
      if (head.length < byteOrderMark.length) head.push(...chunk.subarray(0, byteOrderMark.length - head.length));
      if (!valid) return;
      try {
        parts.push(strict.decode(chunk, { stream: true }));
      } catch {
        valid = false;
        parts = [];
      }
    },
    finish() {
      const bom = byteOrderMark.every((byte, index) => head[index] === byte);
      if (valid) {
        try {
          parts.push(strict.decode());
          return { text: parts.join(''), valid, bom };
        } catch {
          valid = false;
        }
      }
      const lossy = new TextDecoder('utf-8');
      const text = chunks.map((chunk) => lossy.decode(chunk, { stream: true })).join('') + lossy.decode();
      return { text, valid, bom };
    },
  };
}

/**
 * The bytes as text without a leading byte-order mark. Invalid UTF-8 gives the
 * text with U+FFFD in place of each bad sequence and `valid` false.
 */
export function decodeFileBytes(bytes: Uint8Array): DecodedText {
  const decoder = fileTextDecoder();
  decoder.push(bytes);
  return decoder.finish();
}

/** The bytes decoded at a time while a file is read, and how long decoding may hold the page before it gets a turn. */
const DECODE_SLICE_BYTES = 256 * 1024;
const DECODE_TURN_MS = 12;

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
  const decoder = fileTextDecoder();
  // WebKit hands over what has arrived in one piece, up to megabytes when the
  // page was busy: each is decoded in slices, and whenever decoding has held
  // the page for a while it waits for a frame (tasks alone, with the pieces
  // still arriving, kept the page from painting for 150 ms).
  let turnStarted = performance.now();
  const giveTurnWhenDue = async () => {
    if (performance.now() - turnStarted < DECODE_TURN_MS) return;
    await nextFrame();
    turnStarted = performance.now();
  };
  await readFileChunks(path, async (chunk) => {
    for (let at = 0; at < chunk.length; at += DECODE_SLICE_BYTES) {
      await giveTurnWhenDue();
      decoder.push(chunk.subarray(at, at + DECODE_SLICE_BYTES));
    }
  });
  await giveTurnWhenDue();
  return { ...decoder.finish(), version };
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
