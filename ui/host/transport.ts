/** What a host command answers: its value, or the host's failure message. */
export type Envelope = { ok: true; value: unknown } | { ok: false; error: string };

/**
 * The object the native host injects into the window's top frame as
 * `window.__quilloraBridge`. Command failures arrive as `{ok: false}` envelopes;
 * a rejected `invoke` means the transport itself broke.
 */
export interface HostTransport {
  invoke(cmd: string, args: Record<string, unknown>): Promise<Envelope>;
  /**
   * Registers a handler for a host event and returns its listener id. The
   * handler also gets the label of the window that sent the event, stamped
   * by the host ("" or nothing for the host's own events).
   */
  listen(event: string, handler: (payload: unknown, source?: string) => void): number;
  unlisten(id: number): void;
  /** This window's label: "main", "win-0", … */
  readonly label: string;
}

declare global {
  interface Window {
    __quilloraBridge?: HostTransport;
  }
}

let override: HostTransport | null = null;

/** The transport in use: the one set by `setTransport`, else the injected bridge, else null. */
export function getTransport(): HostTransport | null {
  if (override) return override;
  const injected = (globalThis as { __quilloraBridge?: HostTransport }).__quilloraBridge;
  return injected ?? null;
}

/** Replaces the injected bridge (tests); `null` goes back to the injected one. */
export function setTransport(transport: HostTransport | null): void {
  override = transport;
}

/** True when the page runs inside the application shell (a bridge is present). */
export function inShell(): boolean {
  return getTransport() !== null;
}
