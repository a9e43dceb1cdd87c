import { invoke } from './bridge';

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

export function base64ToBytes(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** The file's bytes, unchanged. */
export async function readFile(path: string): Promise<Uint8Array> {
  return base64ToBytes(await invoke<string>('plugin:fs|read_file', { path }));
}

/** The file as text: UTF-8, invalid bytes as U+FFFD, without a byte-order mark. */
export function readTextFile(path: string): Promise<string> {
  return invoke<string>('plugin:fs|read_text_file', { path });
}

/** Replaces the file's content whole; a crash never leaves half of it. */
export async function writeFile(path: string, data: Uint8Array): Promise<void> {
  await invoke('plugin:fs|write_file', { path, data: bytesToBase64(data) });
}

/** Writes text as UTF-8 without a byte-order mark, replacing the file whole. */
export async function writeTextFile(path: string, contents: string): Promise<void> {
  await invoke('plugin:fs|write_text_file', { path, contents });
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
