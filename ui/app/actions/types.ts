import type { AppState } from '../store';

/** The store fields that decide the menus' labels, checks and enabled states. */
export const menuFieldNames = [
  'mode',
  'splitView',
  'filePath',
  'dirty',
  'recentFiles',
  'themeColor',
  'editorTheme',
  'editorThemeMode',
  'editorThemePresets',
  'focusMode',
  'typewriterMode',
  'docsMode',
  'mindNodeNumbers',
  'bgEffect',
  'bgFloraStyle',
] as const;

/** What the menus read of the store; nothing else redraws them. */
export type MenuState = Pick<AppState, (typeof menuFieldNames)[number]>;

/** The view an action works on: it is disabled while that view is not shown. */
export type ActionView = 'editor' | 'map';

/**
 * A named command of the window. The menus, the window's keys and the touch
 * drawer all run it through `perform`; one without `perform` is not built
 * yet: its entry is disabled and its key is left to the webview.
 */
export interface Action {
  /** The action's name, which is also the text key of its label ("file.saveAs"). */
  readonly id: string;
  /** The shortcut label as written ("Ctrl+Shift+S"); menus pass it through `formatShortcut`. */
  readonly shortcut?: string;
  /** The label on macOS, where it differs. */
  readonly macShortcut?: string;
  /** The view that must be shown for the action to be enabled. */
  readonly view?: ActionView;
  /** A further condition for the entry to be enabled. */
  readonly available?: (state: MenuState) => boolean;
  /** When the entry shows a check mark. */
  readonly checked?: (state: MenuState) => boolean;
  /** Starts the command on the window's store; it reports its own failures. */
  readonly perform?: () => void;
}
