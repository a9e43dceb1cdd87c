// What the conversion flows work with: the system's dialogs, the host's
// commands and the window's store, each behind a small interface so that
// the flows' tests pass fakes. `defaultFlowDeps` wires the real ones.
import { flushPendingEdits } from '../app/pendingFlush';
import { settleActiveDocument, suggestedSavePath } from '../app/files';
import { askYes, showError, showWarning } from '../app/files/messages';
import { appStore } from '../app/store';
import { withBusyPointer } from '../app/busyPointer';
import { invoke } from '../host/bridge';
import { open, save, type DialogFilter } from '../host/dialog';
import { exists } from '../host/fs';
import { inlineDiagramBlocks } from './inlineDiagramBlocks';

/** The dialogs: a file chosen to open or to save (null when cancelled), a message box, a Yes/No question. */
export interface ConversionDialog {
  openFile(filters: DialogFilter[]): Promise<string | null>;
  saveFile(defaultPath: string, filters: DialogFilter[]): Promise<string | null>;
  message(text: string, kind: 'warning' | 'error'): Promise<void>;
  ask(text: string): Promise<boolean>;
}

/** A host command: resolves with its value, rejects with its failure text. */
export interface ConversionBridge {
  invoke<T>(cmd: string, args: Record<string, unknown>): Promise<T>;
}

/** The active document as an export reads it. */
export interface ActiveDocument {
  markdown: string;
  frontmatter: string | null;
  filePath: string | null;
}

/** The window's document: pending edits handed in, read, settled before it is replaced, replaced by an import. */
export interface ConversionStore {
  flushPendingEdits(): void;
  activeDocument(): ActiveDocument;
  settleActiveDocument(): Promise<boolean>;
  importDoc(text: string): void;
}

export interface FlowDeps {
  dialog: ConversionDialog;
  bridge: ConversionBridge;
  store: ConversionStore;
  /** Draws the diagram and CSV blocks of a body (see `inlineDiagramBlocks`). */
  inlineDiagrams(markdown: string): Promise<string>;
  /** Runs long work with the busy pointer shown. */
  busy<T>(work: () => Promise<T>): Promise<T>;
  /** Whether a file is on disk (an image an export would embed). */
  fileExists(path: string): Promise<boolean>;
}

/** The real dialogs, host, store and renderer of this window. */
export function defaultFlowDeps(): FlowDeps {
  return {
    dialog: {
      openFile: async (filters) => {
        const path = await open({ multiple: false, directory: false, filters });
        return typeof path === 'string' ? path : null;
      },
      saveFile: (name, filters) => save({ defaultPath: suggestedSavePath(name), filters }),
      message: (text, kind) => (kind === 'error' ? showError(text) : showWarning(text)),
      ask: askYes,
    },
    bridge: { invoke },
    store: {
      flushPendingEdits,
      activeDocument: () => {
        const { markdown, frontmatter, filePath } = appStore.getState();
        return { markdown, frontmatter, filePath };
      },
      settleActiveDocument,
      importDoc: (text) => appStore.getState().importDoc(text),
    },
    inlineDiagrams: inlineDiagramBlocks,
    busy: withBusyPointer,
    fileExists: exists,
  };
}
