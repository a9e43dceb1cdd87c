// The one editor view of the window, reachable by commands and panels
// without holding a reference to the editor.
import type { EditorView } from '@codemirror/view';

let activeView: EditorView | null = null;
const listeners = new Set<(view: EditorView | null) => void>();

/** The view of the mounted editor, or null while no editor is shown. */
export function getActiveEditorView(): EditorView | null {
  return activeView;
}

/** Sets the active view; called only by the editor host. */
export function setActiveEditorView(view: EditorView | null): void {
  activeView = view;
  for (const listener of [...listeners]) listener(view);
}

/** Calls `listener` with each newly registered (or cleared) view; returns the function that stops it. */
export function onActiveEditorViewChange(listener: (view: EditorView | null) => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The given view, else the active one, else null (no editor shown). */
export function resolveEditorView(view?: EditorView | null): EditorView | null {
  return view ?? activeView;
}
