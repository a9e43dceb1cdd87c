// The editor's folds and the store's folded node keys kept equal: folds made
// in the editor are reported to the store, and a set replaced in the store
// (a fold in the map) opens and closes the editor's folds.
import type { EditorState, TransactionSpec } from '@codemirror/state';
import { applyEditorFoldedKeys, collectEditorFoldedKeys, syncEditorFoldedKeys } from './foldKeys';

/** What the fold sync needs of a view. */
export interface FoldTarget {
  readonly state: EditorState;
  dispatch(spec: TransactionSpec): void;
}

/** What the fold sync needs of the store. */
export interface FoldStore {
  getState(): { foldedKeys: ReadonlySet<string>; setFoldedKeys(keys: ReadonlySet<string>): void };
  subscribe(listener: () => void): () => void;
}

/** The two-way fold sync of one view with the store. */
export class FoldSync {
  private seen: ReadonlySet<string>;
  private readonly unsubscribe: () => void;

  /**
   * `flushText` writes a pending text edit at once: a fold report with fold
   * memory on writes anchors into the store's body, which must be the
   * view's text, or the pending write would drop them.
   */
  constructor(
    private readonly target: FoldTarget,
    private readonly store: FoldStore,
    private readonly flushText: () => void,
  ) {
    this.seen = store.getState().foldedKeys;
    this.unsubscribe = store.subscribe(() => {
      const keys = this.store.getState().foldedKeys;
      if (keys === this.seen) return;
      this.seen = keys;
      syncEditorFoldedKeys(this.target, keys);
    });
  }

  /** Hands the editor's folded keys to the store (the folding extension's callback). */
  report(keys: ReadonlySet<string>): void {
    this.flushText();
    this.store.getState().setFoldedKeys(keys);
  }

  /** Closes the folds of the store's keys; never opens one. */
  applyStored(): void {
    applyEditorFoldedKeys(this.target, this.store.getState().foldedKeys);
  }

  /** Hands the view's folded keys to the store (when the view closes on the same document). */
  writeToStore(): void {
    this.store.getState().setFoldedKeys(collectEditorFoldedKeys(this.target.state));
  }

  /** Stops following the store. */
  dispose(): void {
    this.unsubscribe();
  }
}
