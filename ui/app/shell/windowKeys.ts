// The window's own shortcuts, heard on the window in the bubbling phase, so
// that the editor and inputs handle their keys first. A key of a menu entry
// runs the entry's named action; while that action is not built (print)
// the key stays with the webview.
import { action, runAction } from '../actions';
import { switchTab } from '../files';
import { flushPendingEdits } from '../pendingFlush';
import { appStore, type AppState } from '../store';
import { report } from './report';

/** What the handler reads of a key press. */
export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  target: EventTarget | null;
  preventDefault(): void;
}

function typingTarget(target: EventTarget | null): boolean {
  const element = target as (Partial<HTMLElement> & { tagName?: string }) | null;
  const tag = element?.tagName?.toUpperCase();
  return tag === 'TEXTAREA' || tag === 'INPUT' || element?.getAttribute?.('contenteditable') === 'true';
}

function insideMap(target: EventTarget | null): boolean {
  return Boolean((target as Partial<Element> | null)?.closest?.('.mindmap-host'));
}

/** The next (or with `back` the previous) tab, wrapping around. */
function neighbourTab(back: boolean): string | undefined {
  const { tabs, activeTabId } = appStore.getState();
  const index = tabs.findIndex((tab) => tab.id === activeTabId);
  return tabs[(index + (back ? -1 : 1) + tabs.length) % tabs.length]?.id;
}

/** What a key press asks for: a named action, or a command that only a key gives. */
export type WindowKeyCommand = { action: string } | { run: () => void };

/**
 * The command the window's keys give for a press, or null when the window
 * does not take the key. Keys of menu entries name the entry's action.
 */
export function windowKeyCommand(event: KeyPress, state: AppState): WindowKeyCommand | null {
  const key = event.key.toLowerCase();
  if (event.altKey && key === 'q') return { run: state.toggleMode };
  if (event.altKey && key === 's') return { action: 'view.split' };
  if (!event.ctrlKey && !event.metaKey) return null;

  const mapAlone = state.mode === 'mindmap' && !state.splitView;
  if (event.key === 'Tab') {
    if (state.windowMode !== 'tab' || state.tabs.length < 2) return null;
    const next = neighbourTab(event.shiftKey);
    return { run: () => next !== undefined && report(switchTab(next)) };
  }
  if (event.shiftKey && key === 'f') return { action: 'view.focus' };
  if (event.shiftKey && key === 't') return { action: 'view.typewriter' };
  if (event.shiftKey && key === 'c') return { action: 'file.copyPath' };
  if (key === 's') return { action: event.shiftKey ? 'file.saveAs' : 'file.save' };
  if (key === 'o') return { action: 'file.open' };
  if (key === 'p') return { action: 'file.print' };
  if (key === 'n') return { action: event.shiftKey ? 'file.newWindow' : 'file.newDoc' };
  if (key === 'f') return mapAlone ? null : { action: 'edit.find' };
  if (key === 'h') return mapAlone ? null : { action: 'edit.replace' };
  if (key === 'z' || key === 'y') {
    if (typingTarget(event.target)) return null;
    if (!mapAlone && !insideMap(event.target)) return null;
    const back = key === 'z' && !event.shiftKey;
    return {
      run: () => {
        flushPendingEdits();
        const { undo, redo } = appStore.getState();
        if (back) undo();
        else redo();
      },
    };
  }
  return null;
}

/** Acts on a key press of the window; an acting shortcut prevents the webview's default, an unbuilt action leaves it. */
export function handleWindowKey(event: KeyPress): void {
  const command = windowKeyCommand(event, appStore.getState());
  if (command === null) return;
  if ('run' in command) {
    event.preventDefault();
    command.run();
  } else if (action(command.action).perform) {
    event.preventDefault();
    runAction(command.action);
  }
}
