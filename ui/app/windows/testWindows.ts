import type { StandIn } from '../../host/standin';
import { resetOpenings } from './opening';

/** A created window as the host was asked for it. */
export interface CreatedWindow {
  label: string;
  options: Record<string, unknown>;
}

/**
 * The window and event commands of the host, added to a stand-in: the window
 * list, window creation (a created window joins the list; a taken label is
 * refused, as the host does), focus requests and broadcasts. A broadcast reaches
 * this window too, a moment later, as the host's would.
 */
export interface WindowsHost {
  /** The labels the window list gives; null makes the list fail. */
  windows: string[] | null;
  /** The failure text window creation gives, or null for success. */
  failCreate: string | null;
  /** Called with the label of each create request before it is served: another window may take that label here. */
  beforeCreate: (label: string) => void;
  created: CreatedWindow[];
  /** Every broadcast of this window, in order. */
  emitted: Array<{ event: string; payload: unknown }>;
  /** Every "set_focus" and "unminimize" of this window, in order. */
  focusCalls: string[];
  /** Called for each broadcast, as another window would hear it. */
  onEmit: (event: string, payload: unknown) => void;
}

/**
 * Serves the window commands on `standIn`; the page's own window is among
 * `windows`. The page starts afresh: it knows of no file being opened.
 */
export function serveWindows(standIn: StandIn, windows: string[] | null = [standIn.label]): WindowsHost {
  resetOpenings();
  const host: WindowsHost = { windows, failCreate: null, beforeCreate: () => {}, created: [], emitted: [], focusCalls: [], onEmit: () => {} };
  const invoke = standIn.invoke.bind(standIn);
  const answer = (cmd: string, args: Record<string, unknown>, run: () => unknown) => {
    standIn.calls.push({ cmd, args });
    try {
      return Promise.resolve({ ok: true as const, value: run() });
    } catch (error) {
      return Promise.resolve({ ok: false as const, error: String(error) });
    }
  };
  standIn.invoke = (cmd, args) => {
    switch (cmd) {
      case 'plugin:window|get_all_windows':
        return answer(cmd, args, () => {
          if (host.windows === null) throw 'window list unavailable';
          return [...host.windows];
        });
      case 'plugin:window|set_focus':
      case 'plugin:window|unminimize':
        return answer(cmd, args, () => void host.focusCalls.push(cmd.slice('plugin:window|'.length)));
      case 'plugin:webview|create_webview_window':
        return answer(cmd, args, () => {
          const label = args.label as string;
          host.beforeCreate(label);
          if (host.failCreate !== null) throw host.failCreate;
          if (host.windows?.includes(label)) throw `a window labelled ${label} already exists`;
          host.created.push({ label, options: args.options as Record<string, unknown> });
          host.windows?.push(label);
          return null;
        });
      case 'plugin:event|emit':
        return answer(cmd, args, () => {
          const { event, payload } = args as { event: string; payload: unknown };
          host.emitted.push({ event, payload });
          void Promise.resolve().then(() => {
            standIn.emit(event, payload, standIn.label);
            host.onEmit(event, payload);
          });
          return null;
        });
      default:
        return invoke(cmd, args);
    }
  };
  return host;
}

/** Makes the other windows reply to this window's file-find requests: label → whether it shows the file. */
export function answerFileFind(standIn: StandIn, host: WindowsHost, answers: Record<string, boolean>): void {
  host.onEmit = (event, payload) => {
    if (event !== 'quillora://file-find') return;
    const { id } = payload as { id: string };
    for (const [label, match] of Object.entries(answers)) standIn.emit('quillora://file-find-reply', { id, match }, label);
  };
}
