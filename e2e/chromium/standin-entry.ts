// Bundled into a classic script that runs before the page's own scripts, so the
// page under test finds a host bridge answering with canned data.
import { cannedHandlers, createStandIn, type CannedAnswer } from '../../ui/host/standin';

/** Installs a stand-in host as this page's bridge; like the host, only in the top frame. */
export function install(answers: Record<string, CannedAnswer>, label: string): void {
  if (window !== window.top) return;
  window.__quilloraBridge = createStandIn(cannedHandlers(answers), label);
}
