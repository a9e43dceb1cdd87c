import { invoke, listen } from './bridge';

// The application's windows. Without a label a call acts on this window.

export type WindowEffect = 'mica' | 'acrylic' | 'blur' | 'tabbed';

/** The labels of the open windows. */
export function getAllWindows(): Promise<string[]> {
  return invoke<string[]>('plugin:window|get_all_windows');
}

export async function setFocus(label?: string): Promise<void> {
  await invoke('plugin:window|set_focus', { label });
}

export async function setTitle(title: string, label?: string): Promise<void> {
  await invoke('plugin:window|set_title', { label, value: title });
}

export async function unminimize(label?: string): Promise<void> {
  await invoke('plugin:window|unminimize', { label });
}

/** Sets the window's effects; fails for a window that was not created transparent. */
export async function setEffects(effects: WindowEffect[], label?: string): Promise<void> {
  await invoke('plugin:window|set_effects', { label, effects });
}

export function clearEffects(label?: string): Promise<void> {
  return setEffects([], label);
}

/** The event a page gets when its window's close button is pressed. */
export const CLOSE_REQUESTED = 'close-requested';

/**
 * Takes over this window's close button. On a press the window is held open
 * while `decide` runs (it saves, or asks the user); it closes when `decide`
 * gives true and stays open when it gives false or fails, which the host is
 * told (a restart waiting for every window is then called off). Without a
 * listener, or from a page that stops answering, the window closes by itself.
 */
export function onCloseRequested(decide: () => boolean | Promise<boolean>): Promise<() => void> {
  return listen(CLOSE_REQUESTED, () => {
    void (async () => {
      await invoke('keep_window_open');
      let close = false;
      try {
        close = await decide();
      } catch (err) {
        console.error('closing the window failed:', err);
      }
      await invoke(close ? 'close_window' : 'refuse_window_close');
    })().catch((reason) => console.error('closing the window failed:', reason));
  });
}
