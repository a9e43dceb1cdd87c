// Keeps the editor's text and the store's document body in step: edits reach
// the store 200 ms after the last change, and bodies written from outside are
// put into the editor as one middle replacement that its undo skips.
import { Transaction, type EditorState, type TransactionSpec } from '@codemirror/state';
import { middleChange } from './middleChange';

/** How long an edit waits for the next one before it is written to the store. */
export const WRITE_DELAY_MS = 200;

/** What the sync needs of a view: its state and a way to dispatch. */
export interface SyncTarget {
  readonly state: EditorState;
  dispatch(spec: TransactionSpec): void;
}

/** What the sync needs of the store. */
export interface SyncStore {
  getState(): { markdown: string; revision: number; setMarkdown(text: string): void };
  subscribe(listener: () => void): () => void;
}

/** The two-way sync of one view with the store. */
export class StoreSync {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private applying = false;
  /** The store body the view's text last agreed with, so other store changes cost one comparison. */
  private agreedBody: string | null = null;
  /** The document the view shows; a body of another one is left to the view that replaces this. */
  private readonly revision: number;
  private readonly unsubscribe: () => void;

  /**
   * `afterOutsideChange` runs after a body from outside has been put into
   * the view (the host closes the stored folds the replacement opened).
   */
  constructor(
    private readonly target: SyncTarget,
    private readonly store: SyncStore,
    private readonly afterOutsideChange: () => void = () => {},
  ) {
    this.revision = store.getState().revision;
    this.unsubscribe = store.subscribe(() => this.applyOutsideChange());
  }

  /** True while an edit waits to be written. */
  get pending(): boolean {
    return this.timer !== null;
  }

  /** Called for every view update; (re)starts the pending write when the text changed from within. */
  noteUpdate(docChanged: boolean): void {
    if (!docChanged || this.applying) return;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => this.write(), WRITE_DELAY_MS);
  }

  /** Writes a pending edit at once; does nothing when none waits. */
  flush(): void {
    if (this.timer === null) return;
    this.write();
  }

  /**
   * Puts the store's body into the view unless a write of ours is pending or
   * the texts are equal, or when the store holds another document (the host
   * builds a new view for it). The view keeps lines apart with "\n" only, so the
   * body is compared in that form: a "\r" in it must not count as a change
   * on every notification (each would add its line break again). A body
   * the view already agreed with is skipped without reading the view's text.
   */
  applyOutsideChange(): boolean {
    if (this.timer !== null) return false;
    const { markdown: raw, revision } = this.store.getState();
    if (raw === this.agreedBody || revision !== this.revision) return false;
    const body = raw.includes('\r') ? raw.replace(/\r\n?/g, '\n') : raw;
    const change = middleChange(this.target.state.doc.toString(), body);
    if (!change) {
      this.agreedBody = raw;
      return false;
    }
    this.applying = true;
    try {
      this.target.dispatch({ changes: change, annotations: Transaction.addToHistory.of(false) });
    } finally {
      this.applying = false;
    }
    this.agreedBody = raw;
    this.afterOutsideChange();
    return true;
  }

  /** Cancels a pending write without writing and stops listening to the store. */
  dispose(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.unsubscribe();
  }

  private write(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    const text = this.target.state.doc.toString();
    this.agreedBody = text;
    this.store.getState().setMarkdown(text);
  }
}
