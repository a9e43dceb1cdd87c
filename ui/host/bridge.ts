import { getTransport } from './transport';

/** A host event as handed to listeners. */
export interface HostEvent<T> {
  event: string;
  payload: T;
  /** The label of the window that sent the event; absent for the host's own events. */
  source?: string;
}

/** The rejection reason of every call made without a host (a plain browser). */
export const BRIDGE_UNAVAILABLE = 'host bridge unavailable';

/** The label a window has when no host says otherwise. */
const DEFAULT_LABEL = 'main';

function reasonOf(err: unknown): string {
  return String((err as { message?: unknown } | null | undefined)?.message ?? err);
}

/**
 * Runs a host command. Resolves with its value; rejects with the bare failure
 * message string (never an Error), so callers can compare it with known tokens.
 */
export async function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const transport = getTransport();
  if (!transport) throw BRIDGE_UNAVAILABLE;
  let envelope;
  try {
    envelope = await transport.invoke(cmd, args);
  } catch (err) {
    throw reasonOf(err);
  }
  if (envelope.ok) return envelope.value as T;
  throw String(envelope.error);
}

/**
 * Calls `handler` for every `event` the host sends to this window until the
 * returned function is called; calling that function again does nothing.
 */
export async function listen<T>(event: string, handler: (e: HostEvent<T>) => void): Promise<() => void> {
  const transport = getTransport();
  if (!transport) return () => {};
  let active = true;
  const id = transport.listen(event, (payload, source) => {
    if (active) handler(source ? { event, payload: payload as T, source } : { event, payload: payload as T });
  });
  return () => {
    if (!active) return;
    active = false;
    transport.unlisten(id);
  };
}

/** Sends an event to every window. */
export async function emit(event: string, payload?: unknown): Promise<void> {
  await invoke('plugin:event|emit', { event, payload });
}

/** Sends an event to the window labelled `target` only. */
export async function emitTo(target: string, event: string, payload?: unknown): Promise<void> {
  await invoke('plugin:event|emit_to', { target, event, payload });
}

/** This window's label ("main" when there is no host). */
export function windowLabel(): string {
  return getTransport()?.label ?? DEFAULT_LABEL;
}
