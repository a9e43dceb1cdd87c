// Listening to the other windows. The host stamps every event with the label
// of the window that sent it; a window's own broadcasts come back to it too.
// Only the stamp is trusted: a message that names its sender in `from` must
// name the stamped one, and the own window is known by the stamp alone.
import { listen } from '../../host/bridge';

/** How a message of another window is checked before its handler sees it. */
export interface StampedOptions {
  /** True when the message names its sender in `from` (default); false for replies that name none. */
  namesSender?: boolean;
}

/**
 * Calls `handler` with the payload and the sender's label of every `event`
 * that another window sent. Unstamped events (the host's own), this
 * window's own broadcasts, payloads that are not objects and messages whose
 * `from` is not their stamp are dropped. Rejects when the listener cannot
 * be registered.
 */
export function listenToOtherWindows<T extends object>(
  event: string,
  label: string,
  handler: (payload: Partial<T>, sender: string) => void,
  { namesSender = true }: StampedOptions = {},
): Promise<() => void> {
  return listen<unknown>(event, ({ payload, source }) => {
    if (!source || source === label) return;
    if (typeof payload !== 'object' || payload === null || Array.isArray(payload)) return;
    if (namesSender && (payload as { from?: unknown }).from !== source) return;
    handler(payload as Partial<T>, source);
  });
}
