import { invoke } from './bridge';

/** Hands an address to the system (mailto:, tel:, http(s): and a few note-taking apps' links). */
export async function openUrl(url: string): Promise<void> {
  await invoke('plugin:opener|open_url', { url });
}

/** Opens a local file or folder in its default application; programs and scripts are refused. */
export async function openPath(path: string): Promise<void> {
  await invoke('plugin:opener|open_path', { path });
}
