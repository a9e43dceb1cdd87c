// The window's own shortcuts, heard on the window in the bubbling phase, so
// that the editor and inputs handle their keys first. Keys of features that
// this window does not have yet (print, find) stay with the webview.
import { copyFilePath, newDocument, openFileDialog, saveDocument, saveDocumentAs, switchTab } from '../files';
import { flushPendingEdits } from '../pendingFlush';
import { appStore } from '../store';
import { openInNewWindow } from '../windows';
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

/** Acts on a key press of the window; an acting shortcut prevents the webview's default. */
export function handleWindowKey(event: KeyPress): void {
  const key = event.key.toLowerCase();
  const state = appStore.getState();
  const act = (action: () => void): void => {
    event.preventDefault();
    action();
  };

  if (event.altKey && key === 'q') return act(state.toggleMode);
  if (event.altKey && key === 's') return act(state.toggleSplitView);
  if (!event.ctrlKey && !event.metaKey) return;

  if (event.key === 'Tab') {
    if (state.windowMode !== 'tab' || state.tabs.length < 2) return;
    const next = neighbourTab(event.shiftKey);
    return act(() => next !== undefined && report(switchTab(next)));
  }
  if (event.shiftKey && key === 'f') return act(state.toggleFocusMode);
  if (event.shiftKey && key === 't') return act(state.toggleTypewriterMode);
  if (event.shiftKey && key === 'c') return act(() => report(copyFilePath()));
  if (key === 's') return act(() => report(event.shiftKey ? saveDocumentAs() : saveDocument()));
  if (key === 'o') return act(() => report(openFileDialog()));
  if (key === 'n') return act(() => report(event.shiftKey ? openInNewWindow() : newDocument()));
  if (key === 'z' || key === 'y') {
    if (typingTarget(event.target)) return;
    const mapAlone = state.mode === 'mindmap' && !state.splitView;
    if (!mapAlone && !insideMap(event.target)) return;
    return act(() => {
      flushPendingEdits();
      const { undo, redo } = appStore.getState();
      if (key === 'y' || event.shiftKey) redo();
      else undo();
    });
  }
}
