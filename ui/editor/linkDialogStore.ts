// Which draft the link and image dialog shows, and the ways to open it: for
// the cursor (the link and image commands in docs mode) and for a position
// (a double click in docs mode).
import type { EditorView } from '@codemirror/view';
import { createStore } from 'zustand/vanilla';
import { open as openFileDialog } from '../host/dialog';
import { translate } from '../i18n';
import { linkDraftAt, linkDraftRangeField, looksLikeLinkTarget, relativeToDocumentFolder, trackLinkDraftRange, type LinkEdit } from './linkDraft';

interface LinkDialogState {
  draft: LinkEdit | null;
  /** Raised by every `open`: the dialog resets its fields when it changes. */
  nonce: number;
  open(draft: LinkEdit): void;
  close(): void;
}

/** The open draft of the window's link and image dialog. */
export const linkDialogStore = createStore<LinkDialogState>()((set) => ({
  draft: null,
  nonce: 0,
  open: (draft) => set((s) => ({ draft, nonce: s.nonce + 1 })),
  close: () => set({ draft: null }),
}));

function show(draft: LinkEdit): void {
  // The view follows the draft's range through later changes (when it can).
  if (draft.view.state.field(linkDraftRangeField, false) !== undefined) {
    draft.view.dispatch({ effects: trackLinkDraftRange.of({ from: draft.from, to: draft.to }) });
  }
  linkDialogStore.getState().open(draft);
}

/** The link or image whose range holds `pos` (a position right after it does not count). */
function draftHolding(view: EditorView, pos: number): LinkEdit | null {
  const draft = linkDraftAt(view, pos);
  return draft && draft.from <= pos && pos < draft.to ? draft : null;
}

/**
 * Opens the dialog for the link or image at the cursor, else for a new one
 * of `kind` over the selection (`url` from the clipboard, if any); false
 * only without a view.
 */
export function openLinkDialog(kind: LinkEdit['kind'], view: EditorView | null, url: string | null): boolean {
  if (!view) return false;
  const { main } = view.state.selection;
  const found = draftHolding(view, main.head) ?? draftHolding(view, main.from);
  if (found) {
    show(found);
    return true;
  }
  const selected = view.state.sliceDoc(main.from, main.to);
  const target = looksLikeLinkTarget(selected);
  show({
    kind,
    text: target ? '' : selected,
    url: target ? selected : (url ?? ''),
    width: '',
    height: '',
    title: '',
    from: main.from,
    to: main.to,
    editing: false,
    view,
  });
  return true;
}

/** Opens the dialog for the link or image at `pos`; false, and nothing opened, when there is none. */
export function openLinkDialogAt(view: EditorView, pos: number): boolean {
  const draft = linkDraftAt(view, pos);
  if (!draft) return false;
  show(draft);
  return true;
}

/** The file endings the image chooser offers. */
export const imageFileExtensions = ['png', 'jpg', 'jpeg', 'gif', 'webp', 'bmp', 'svg', 'avif', 'ico'];

/** A file picked with the system's chooser, relative to the document's folder when inside it; null when cancelled. */
export async function browseForLinkTarget(kind: LinkEdit['kind']): Promise<string | null> {
  try {
    const filters = kind === 'image' ? [{ name: translate('linkdlg.imageFilter'), extensions: imageFileExtensions }] : undefined;
    const chosen: unknown = await openFileDialog({ multiple: false, directory: false, ...(filters ? { filters } : {}) });
    return typeof chosen === 'string' ? relativeToDocumentFolder(chosen) : null;
  } catch {
    return null;
  }
}
