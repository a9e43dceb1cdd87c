// Bundled into a classic script that runs before the page's own scripts, so the
// page under test finds a host bridge answering with canned data, and with
// the test's Node side for the forwarded commands.
import { cannedHandlers, createStandIn, type CannedAnswer, type StandInHandler } from '../../ui/host/standin';

type NodeFunction = (cmd: string, args: unknown) => Promise<unknown>;

/** Sends `commands` to the Node function the harness put on the page as `binding`. */
function forward(handlers: Record<string, StandInHandler>, commands: string[], binding: string): void {
  const toNode = (window as unknown as Record<string, NodeFunction | undefined>)[binding];
  for (const cmd of commands) {
    handlers[cmd] = (args) => {
      if (!toNode) throw new Error('the test host is not connected');
      return toNode(cmd, args);
    };
  }
}

/**
 * Installs a stand-in host as this page's bridge; like the host, only in the
 * top frame. `forwarded` commands go to the test's file host, `windowCommands`
 * to the harness's windows; canned answers cover the rest.
 */
export function install(
  answers: Record<string, CannedAnswer>,
  label: string,
  forwarded: string[] = [],
  binding = '',
  windowCommands: string[] = [],
  windowsBinding = '',
): void {
  if (window !== window.top) return;
  const handlers: Record<string, StandInHandler> = cannedHandlers(answers);
  // Like the host, the kept file is handed out once.
  const take = handlers.take_opened_file;
  if (take) {
    let taken = false;
    handlers.take_opened_file = (args) => (taken ? null : ((taken = true), take(args)));
  }
  forward(handlers, forwarded, binding);
  forward(handlers, windowCommands, windowsBinding);
  window.__quilloraBridge = createStandIn(handlers, label);
}
