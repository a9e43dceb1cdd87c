// Bundled into a classic script that runs before the page's own scripts, so the
// page under test finds a host bridge answering with canned data, and with
// the test's Node side for the forwarded commands.
import { cannedHandlers, createStandIn, type CannedAnswer, type StandInHandler } from '../../ui/host/standin';

/** Installs a stand-in host as this page's bridge; like the host, only in the top frame. */
export function install(answers: Record<string, CannedAnswer>, label: string, forwarded: string[] = [], binding = ''): void {
  if (window !== window.top) return;
  const handlers: Record<string, StandInHandler> = cannedHandlers(answers);
  const toNode = (window as unknown as Record<string, (cmd: string, args: unknown) => Promise<unknown>>)[binding];
  for (const cmd of forwarded) {
    handlers[cmd] = (args) => {
      if (!toNode) throw new Error('the test host is not connected');
      return toNode(cmd, args);
    };
  }
  window.__quilloraBridge = createStandIn(handlers, label);
}
