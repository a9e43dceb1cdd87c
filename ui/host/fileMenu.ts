import { invoke } from './bridge';

/** Asks the host for its native menu of a local file (where the system has one). */
export async function showFileContextMenu(path: string): Promise<void> {
  await invoke('show_file_context_menu', { path });
}
