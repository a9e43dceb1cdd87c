import { invoke, listen } from './bridge';

// Creating windows, printing, and files dropped from the desktop.

export interface WebviewWindowOptions {
  /** Our page with its query: "index.html?seed=1&open=…". */
  url: string;
  title?: string;
  width?: number;
  height?: number;
  center?: boolean;
  transparent?: boolean;
  focus?: boolean;
}

export interface WebviewInfo {
  label: string;
  windowLabel: string;
  url: string;
}

/** Opens a window with `label`; fails when a window with that label exists. */
export async function createWebviewWindow(label: string, options: WebviewWindowOptions): Promise<void> {
  await invoke('plugin:webview|create_webview_window', { label, options });
}

export function getAllWebviews(): Promise<WebviewInfo[]> {
  return invoke<WebviewInfo[]>('plugin:webview|get_all_webviews');
}

/** Opens the print dialog for this window's page; the page hears "afterprint" when it ends. */
export async function printWebview(label?: string): Promise<void> {
  await invoke('plugin:webview|print', { label });
}

export interface DragDropEvent {
  type: 'enter' | 'over' | 'drop' | 'leave';
  /** The dragged files' paths ("enter" and "drop"; empty otherwise). */
  paths: string[];
  position: { x: number; y: number } | null;
}

const DRAG_EVENTS = { enter: 'drag-enter', over: 'drag-over', drop: 'drag-drop', leave: 'drag-leave' } as const;

/** Calls `handler` for files dragged from the desktop over this window; the returned function stops it. */
export async function onDragDrop(handler: (event: DragDropEvent) => void): Promise<() => void> {
  const stops = await Promise.all(
    (Object.keys(DRAG_EVENTS) as DragDropEvent['type'][]).map((type) =>
      listen<{ paths?: string[]; position?: { x: number; y: number } }>(DRAG_EVENTS[type], (e) =>
        handler({ type, paths: e.payload?.paths ?? [], position: e.payload?.position ?? null }),
      ),
    ),
  );
  return () => stops.forEach((stop) => stop());
}

/** The address under which this page can show a local file (an image beside a document). */
export function localFileUrl(path: string): string {
  return `quillora-file://localhost/${encodeURIComponent(path)}`;
}
