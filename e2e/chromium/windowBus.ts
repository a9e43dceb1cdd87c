// The window and event commands of the host, answered by the harness for all
// of its pages at once: the pages are the windows of one host. Broadcasts go
// to every open page, stamped with the sender's label, one after another in
// the order they were sent.
import type { App, FocusRequest, OpenAppOptions } from './harness';
import type { StandIn } from '../../ui/host/standin';

/** The commands the harness answers for every page (a canned answer of a page wins). */
export const windowBusCommands = [
  'plugin:event|emit',
  'plugin:event|emit_to',
  'plugin:window|get_all_windows',
  'plugin:webview|create_webview_window',
  'plugin:window|set_focus',
  'plugin:window|unminimize',
];

/** How long `window(label)` waits for a page to appear. */
const WINDOW_WAIT_MS = 30_000;

export interface WindowBus {
  /** Counts a page as an open window until it closes. */
  add(app: App): void;
  /** Answers a command of the page labelled `from`, opened with `options`. */
  handle(from: string, options: OpenAppOptions, cmd: string, args: Record<string, unknown>): Promise<unknown>;
  window(label: string): Promise<App>;
  labels(): string[];
  focusRequests: FocusRequest[];
}

export function createWindowBus(openApp: (options: OpenAppOptions) => Promise<App>): WindowBus {
  const open: App[] = [];
  // Windows created by a page whose page is still being opened.
  const opening = new Set<string>();
  const focusRequests: FocusRequest[] = [];
  let delivery: Promise<void> = Promise.resolve();

  const labels = (): string[] => [...new Set([...open.map((app) => app.label), ...opening])];

  function deliver(source: string, event: string, payload: unknown, target?: string): void {
    const receivers = open.filter((app) => !app.page.isClosed() && (target === undefined || app.label === target));
    delivery = delivery.then(async () => {
      for (const app of receivers) {
        await app.page
          .evaluate(([e, p, s]) => (window.__quilloraBridge as StandIn | undefined)?.emit(e as string, p, s as string), [event, payload, source])
          .catch(() => {}); // a page that closed or is loading again misses the event, as a window would
      }
    });
  }

  function create(options: OpenAppOptions, args: Record<string, unknown>): null {
    const label = String(args.label);
    if (labels().includes(label)) throw new Error(`a window labelled ${label} already exists`);
    const url = String((args.options as { url?: unknown } | undefined)?.url ?? 'index.html');
    const query = url.includes('?') ? url.slice(url.indexOf('?')) : '';
    opening.add(label);
    // A window takes its opener's answers and files, but neither its size nor an emptied storage.
    void openApp({ ...options, viewport: undefined, emptyStorage: false, label, query })
      .catch((error) => console.error(`the harness could not open the window ${label}:`, error))
      .finally(() => opening.delete(label));
    return null;
  }

  return {
    focusRequests,
    labels,
    add(app) {
      open.push(app);
      app.page.on('close', () => open.splice(open.indexOf(app), 1));
    },
    async handle(from, options, cmd, args) {
      switch (cmd) {
        case 'plugin:event|emit':
          deliver(from, String(args.event), args.payload);
          return null;
        case 'plugin:event|emit_to':
          deliver(from, String(args.event), args.payload, String(args.target));
          return null;
        case 'plugin:window|get_all_windows':
          return labels();
        case 'plugin:webview|create_webview_window':
          return create(options, args);
        case 'plugin:window|set_focus':
        case 'plugin:window|unminimize':
          focusRequests.push({ from, label: typeof args.label === 'string' ? args.label : from, cmd: cmd.slice('plugin:window|'.length) as FocusRequest['cmd'] });
          return null;
        default:
          throw new Error(`command ${cmd} not found`);
      }
    },
    async window(label) {
      const deadline = Date.now() + WINDOW_WAIT_MS;
      for (;;) {
        const app = open.find((candidate) => candidate.label === label && !candidate.page.isClosed());
        if (app) return app;
        if (Date.now() > deadline) throw new Error(`no window ${label} opened`);
        await new Promise((r) => setTimeout(r, 20));
      }
    },
  };
}
