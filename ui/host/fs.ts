import { invoke } from './bridge';
import type { Envelope } from './transport';

// The host's file-system commands. Paths are absolute; failures reject with
// the host's text ("No such file or directory (os error 2)", …).

/** Bytes cross the bridge as base64 text. */
export function bytesToBase64(bytes: Uint8Array): string {
  let binary = '';
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) {
    binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  }
  return btoa(binary);
}

/** The engine's own base64 decoder where it has one (far quicker on a large file than a loop). */
const fromBase64 = (Uint8Array as unknown as { fromBase64?: (text: string) => Uint8Array }).fromBase64;

export function base64ToBytes(text: string): Uint8Array {
  if (fromBase64) return fromBase64.call(Uint8Array, text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** The host's answer to a read by ticket: where to fetch the bytes once, and how many there are. */
interface ReadTicket {
  url: string;
  size: number;
}

function isReadTicket(answer: unknown): answer is ReadTicket {
  return typeof (answer as ReadTicket | null)?.url === 'string';
}

/**
 * The file's bytes, handed to `take` piece by piece as they arrive (the next
 * piece waits for a promise `take` returns); resolves once all have. The
 * host reads the file whole, on a worker, after the same permission and path
 * checks as a plain read, and keeps the bytes for one fetch by this window,
 * so a large file reaches the page in pieces, delivered by WebKit off the
 * page's thread, instead of as one huge message decoded at once.
 * Where that fetch fails before any piece arrived (the host had dropped the
 * bytes), the plain read answers, so failures are the host's texts as ever.
 */
export async function readFileChunks(path: string, take: (chunk: Uint8Array) => void | Promise<void>): Promise<void> {
  const answer = await invoke<unknown>('plugin:fs|read_file', { path, options: { url: true } });
  if (!isReadTicket(answer)) throw `the host answered no address for ${path}`;
  let reader: ReadableStreamDefaultReader<Uint8Array> | null = null;
  try {
    const response = await fetch(answer.url);
    if (response.ok) reader = response.body ? response.body.getReader() : null;
    if (response.ok && !reader) return;
  } catch {
    reader = null;
  }
  if (!reader) {
    await take(base64ToBytes(await invoke<string>('plugin:fs|read_file', { path })));
    return;
  }
  for (;;) {
    const { done, value } = await reader.read().catch((reason: unknown) => {
      throw `the read of ${path} broke off: ${String((reason as Error | null)?.message ?? reason)}`;
    });
    if (done) return;
    if (value.length > 0) await take(value);
  }
}

/** The file's bytes, unchanged. */
export async function readFile(path: string): Promise<Uint8Array> {
  const chunks: Uint8Array[] = [];
  await readFileChunks(path, (chunk) => void chunks.push(chunk));
  return joinChunks(chunks);
}

/** The pieces as one run of bytes. */
export function joinChunks(chunks: readonly Uint8Array[]): Uint8Array {
  const [only] = chunks;
  if (only && chunks.length === 1) return only;
  const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

/** The file as text: UTF-8, invalid bytes as U+FFFD, without a byte-order mark. */
export function readTextFile(path: string): Promise<string> {
  return invoke<string>('plugin:fs|read_text_file', { path });
}

/**
 * How a whole-file write treats the file already there: with `expectVersion`,
 * a file whose version differs (another program changed or replaced it) is
 * left alone and the write fails with `FILE_CHANGED_ON_DISK`.
 */
export interface WriteOptions {
  expectVersion?: string;
}

/** The failure text of a write refused because the file changed on disk. */
export const FILE_CHANGED_ON_DISK = 'FILE_CHANGED_ON_DISK';

/** A version the host answered, or null when it did not say. */
function versionText(answer: unknown): string | null {
  return typeof answer === 'string' ? answer : null;
}

/** Replaces the file's content whole; a crash never leaves half of it. Gives the version written. */
export async function writeFile(path: string, data: Uint8Array, options: WriteOptions = {}): Promise<string | null> {
  return versionText(await invoke('plugin:fs|write_file', { path, data: bytesToBase64(data), options }));
}

/** The characters encoded at a time before the page gets a turn. */
export const ENCODE_SLICE_CHARS = 512 * 1024;

/**
 * The text as UTF-8, as `TextEncoder.encode` gives it (a lone surrogate as
 * U+FFFD), encoded a slice at a time with a turn for the page between slices.
 */
export async function encodeInTurns(text: string): Promise<Uint8Array<ArrayBuffer>> {
  const encoder = new TextEncoder();
  const bytes = new Uint8Array(text.length * 3);
  let read = 0;
  let written = 0;
  while (read < text.length) {
    let end = Math.min(text.length, read + ENCODE_SLICE_CHARS);
    // A slice never ends between the two halves of a surrogate pair.
    const last = text.charCodeAt(end - 1);
    if (end < text.length && last >= 0xd800 && last <= 0xdbff) end--;
    written += encoder.encodeInto(text.slice(read, end), bytes.subarray(written)).written;
    read = end;
    if (read < text.length) await new Promise((resolve) => setTimeout(resolve, 0));
  }
  return bytes.subarray(0, written);
}

/** From this many characters on, text is written by ticket rather than sent in the command. */
export const WRITE_BY_TICKET_CHARS = 1_000_000;

/**
 * Writes text as UTF-8 (a byte-order mark only when the text begins with one),
 * replacing the file whole. Gives the version written. Long text is written
 * by ticket: the host checks the call as it checks a plain write and answers
 * an address that takes the bytes once, so that neither the page nor the
 * host's interface thread handles one message of megabytes; the address
 * answers what the command would have (the version, or the same failure).
 */
export async function writeTextFile(path: string, contents: string, options: WriteOptions = {}): Promise<string | null> {
  if (contents.length < WRITE_BY_TICKET_CHARS) {
    return versionText(await invoke('plugin:fs|write_text_file', { path, contents, options }));
  }
  const ticket = await invoke<{ url?: unknown }>('plugin:fs|write_text_file', { path, contents: '', options: { ...options, url: true } });
  if (typeof ticket?.url !== 'string') throw `the host answered no address for ${path}`;
  let answer: Envelope;
  try {
    const response = await fetch(ticket.url, { method: 'POST', body: await encodeInTurns(contents) });
    answer = (await response.json()) as Envelope;
  } catch (reason) {
    throw `the write of ${path} broke off: ${String((reason as Error | null)?.message ?? reason)}`;
  }
  if (!answer.ok) throw String(answer.error);
  return versionText(answer.value);
}

/**
 * The version of the file at `path` (device, inode, size and modification
 * time as one text), or null when no file is there.
 */
export async function fileVersion(path: string): Promise<string | null> {
  return versionText(await invoke('file_version', { path }));
}

/** The event a window gets when a file it watches changed on disk. */
export const FILE_CHANGED_EVENT = 'file-changed';

/** Asks the host to send this window `FILE_CHANGED_EVENT` when the file changes on disk. */
export async function watchFile(path: string): Promise<void> {
  await invoke('watch_file', { path });
}

/** Ends a watch of `watchFile`. */
export async function unwatchFile(path: string): Promise<void> {
  await invoke('unwatch_file', { path });
}

export function exists(path: string): Promise<boolean> {
  return invoke<boolean>('plugin:fs|exists', { path });
}

/** Renames a file; with `noReplace` an existing target is never overwritten (the call fails). */
export async function rename(oldPath: string, newPath: string, options: { noReplace?: boolean } = {}): Promise<void> {
  await invoke('plugin:fs|rename', { oldPath, newPath, options });
}

export async function mkdir(path: string, options: { recursive?: boolean } = {}): Promise<void> {
  await invoke('plugin:fs|mkdir', { path, options });
}

/**
 * The room left, in bytes, on the disk that holds the webview's local
 * storage; null when the host has no data folder.
 */
export async function settingsStorageSpace(): Promise<number | null> {
  const free = await invoke<unknown>('settings_storage_space', {});
  return typeof free === 'number' ? free : null;
}
