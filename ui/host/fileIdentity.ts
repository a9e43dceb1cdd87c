import { invoke } from './bridge';

/**
 * Which file an absolute path leads to, as the host knows it (symbolic and
 * hard links lead to one identity); null when nothing is there yet. Rejects
 * when the host cannot tell.
 */
export async function fileIdentity(path: string): Promise<string | null> {
  const identity = await invoke<unknown>('file_identity', { path });
  return typeof identity === 'string' ? identity : null;
}

/** True when an absolute path leads to a folder; false for a file, for nothing, and when the host cannot tell. */
export async function isFolder(path: string): Promise<boolean> {
  return (await invoke<unknown>('is_folder', { path }).catch(() => false)) === true;
}
