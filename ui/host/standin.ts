import type { Envelope, HostTransport } from './transport';

/** Answers one command in place of the host; a throw becomes a failure envelope. */
export type StandInHandler = (args: Record<string, unknown>) => unknown | Promise<unknown>;

/** A canned answer: the command's value, or its failure message. */
export type CannedAnswer = { value: unknown } | { error: string };

/** A host transport that answers from handlers and records what the page asked. */
export interface StandIn extends HostTransport {
  /** Delivers an event to this window's listeners, as the host would; `source` is the sending window. */
  emit(event: string, payload?: unknown, source?: string): void;
  /** Every command invoked, in order. */
  readonly calls: Array<{ cmd: string; args: Record<string, unknown> }>;
  /** Every listener registered, in order, with the number of commands invoked before it. */
  readonly listens: Array<{ event: string; afterCalls: number }>;
}

function messageOf(err: unknown): string {
  return err instanceof Error ? err.message : String(err);
}

/** Creates a stand-in for the host bridge, for unit tests and for pages under test. */
export function createStandIn(handlers: Record<string, StandInHandler>, label = 'main'): StandIn {
  const listeners = new Map<number, { event: string; handler: (payload: unknown, source?: string) => void }>();
  let nextId = 1;
  const calls: StandIn['calls'] = [];
  const listens: StandIn['listens'] = [];

  return {
    label,
    calls,
    listens,
    async invoke(cmd, args): Promise<Envelope> {
      calls.push({ cmd, args });
      const handler = Object.hasOwn(handlers, cmd) ? handlers[cmd] : undefined;
      if (!handler) return { ok: false, error: `command ${cmd} not found` };
      try {
        return { ok: true, value: await handler(args) };
      } catch (err) {
        return { ok: false, error: messageOf(err) };
      }
    },
    listen(event, handler) {
      const id = nextId++;
      listeners.set(id, { event, handler });
      listens.push({ event, afterCalls: calls.length });
      return id;
    },
    unlisten(id) {
      listeners.delete(id);
    },
    emit(event, payload, source) {
      for (const entry of [...listeners.values()]) {
        if (entry.event === event) entry.handler(payload, source);
      }
    },
  };
}

/** Turns canned answers (plain data, so they can cross into a page) into handlers. */
export function cannedHandlers(answers: Record<string, CannedAnswer>): Record<string, StandInHandler> {
  const handlers: Record<string, StandInHandler> = {};
  for (const [cmd, answer] of Object.entries(answers)) {
    handlers[cmd] = () => {
      if ('error' in answer) throw answer.error;
      return answer.value;
    };
  }
  return handlers;
}
