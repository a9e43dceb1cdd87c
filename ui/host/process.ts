import { invoke } from './bridge';

/** Restarts the program: every window is asked to close first, as by its close button. */
export async function relaunch(): Promise<void> {
  await invoke('plugin:process|restart');
}
