import { invoke } from './bridge';

/** An editing command the host runs in this window's page as its Edit menu would. */
export type EditingCommand = 'cut' | 'copy' | 'paste';

/**
 * Asks the host to cut, copy or paste in this window's page: its paste
 * carries the clipboard's content from any program, which the page's own
 * clipboard reading is not given.
 */
export async function runEditingCommand(command: EditingCommand): Promise<void> {
  await invoke('run_editing_command', { command });
}
