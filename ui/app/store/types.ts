import type { Locale } from '../../i18n';
import type { ThemePreset, ThemeTokens } from '../../themes';
import type { MindDirection, SettingsFields, StickerRecord } from '../settings';
import type { ChoiceSetters, NumberSetters, SwitchSetters, ToggleActions } from './settingSetters';

/** The view of a document while split view is off. */
export type ViewMode = 'editor' | 'mindmap';

/** The fields of one open document. */
export interface DocumentState {
  /** The body: Markdown with "\n" line breaks, the frontmatter removed. */
  markdown: string;
  /** The line break the file had when read; "\n" for a document that did not come from a file. */
  fileEol: '\n' | '\r\n';
  /** The file the document belongs to; null while untitled. */
  filePath: string | null;
  /** Changes not yet saved. */
  dirty: boolean;
  /** The text between the two "---" fences, or null. */
  frontmatter: string | null;
  /**
   * A Properties text that the saved file could not keep whole (a "---" line
   * would end the block early), held apart from `frontmatter`; while there is
   * one the document stays changed, however often it is saved.
   */
  heldFrontmatter: string | null;
  /** Shown as a map once (or marked so in the frontmatter): saving then adds "mindmap-plugin: basic". */
  mindmapActivated: boolean;
  mode: ViewMode;
  /** The direction fixed by the document's "mindmap_type" line. */
  docMindType: MindDirection | null;
  /** The folded node keys, shared by the editor and the map. */
  foldedKeys: ReadonlySet<string>;
  /** Whole-body snapshots for the map's undo and redo, oldest first, at most 100 each. */
  undoStack: readonly string[];
  redoStack: readonly string[];
  /**
   * The document's identity while it is open (it travels with its tab): a
   * write that finishes late finds the document it was made for by it.
   */
  docId: number;
}

/** A tab: its id ("tab-" and a number) and its document. */
export interface TabRecord extends DocumentState {
  id: string;
}

/** The text and frontmatter a write put on disk, to tell whether the document changed meanwhile. */
export interface WrittenText {
  markdown: string;
  frontmatter: string | null;
}

export interface ThemePresetChanges {
  name?: string;
  tokens?: Partial<ThemeTokens>;
  dark?: Partial<ThemeTokens>;
}

export interface DocumentActions {
  setMarkdown(text: string): void;
  undo(): void;
  redo(): void;
  newDoc(): void;
  newDocWithType(direction: MindDirection): void;
  importDoc(text: string): void;
  loadFile(path: string, text: string): void;
  markSaved(path: string): void;
  /**
   * A write of document `docId` to `path` has finished: the document takes the
   * path, and is clean only when its text is still the text written.
   */
  recordSave(docId: number, path: string, written: WrittenText): void;
  /**
   * Document `docId` takes the text its file holds now (another program
   * changed it): body, frontmatter and line break from `text`, clean, the old
   * body kept as an undo step. The views keep their place; `revision` stays.
   */
  reloadDocument(docId: number, text: string): void;
  openInTab(path: string, text: string): void;
  selectTab(id: string): void;
  closeTab(id: string): void;
  setMode(mode: ViewMode): void;
  toggleMode(): void;
  setSplitView(on: boolean): void;
  toggleSplitView(): void;
  setFoldedKeys(keys: ReadonlySet<string>): void;
  /** A Properties text that the saved file keeps whole; it replaces a held one. */
  setFrontmatter(frontmatter: string | null): void;
  /** Keeps a Properties text the saved file could not keep whole, marking the document changed. */
  holdFrontmatter(text: string): void;
  setDocMindType(direction: MindDirection): void;
  setDocMindFlora(on: boolean): void;
  setMindDirection(direction: MindDirection): void;
  setFoldMemory(on: boolean): void;
}

export interface ListActions {
  addRecentFile(path: string): void;
  removeRecentFile(path: string): void;
  clearRecentFiles(): void;
  /** False, with nothing changed, when the storage refuses the list. */
  addStickers(records: readonly StickerRecord[]): boolean;
  removeSticker(id: string): void;
  addEditorThemePreset(preset: ThemePreset): void;
  updateEditorThemePreset(id: string, changes: ThemePresetChanges): void;
  removeEditorThemePreset(id: string): void;
  resetEditorThemePreset(id: string): void;
}

export interface LanguageActions {
  setLanguage(code: string): void;
  addCustomLocale(locale: Locale): void;
  removeCustomLocale(code: string): void;
}

export interface SettingsActions extends SwitchSetters, ToggleActions, NumberSetters, ChoiceSetters {
  setThemeColor(color: string): void;
  setBgEffect(effect: string): void;
  reloadSettings(): void;
}

export interface WindowFields {
  tabs: readonly TabRecord[];
  activeTabId: string;
  /** Counts replacements of the active document; the views are rebuilt when it changes. */
  revision: number;
  /** The effective direction of the active document: its own, else the setting. */
  mindDirection: MindDirection;
  language: string;
  customLocales: readonly Locale[];
}

/** Everything a window's store holds. */
export type AppState = DocumentState &
  SettingsFields &
  WindowFields &
  DocumentActions &
  ListActions &
  LanguageActions &
  SettingsActions;

/** What an action may hand back: the state itself (nothing changed) or the fields that change. */
export type Update = AppState | Partial<AppState>;
export type SetState = (update: (state: AppState) => Update) => void;
export type GetState = () => AppState;
