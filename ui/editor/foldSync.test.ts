import { foldEffect, foldedRanges, unfoldEffect } from '@codemirror/language';
import { EditorState, type TransactionSpec } from '@codemirror/state';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { readFoldedIds } from '../document';
import { appStore } from '../app/store';
import { keyOfTopic, useFreshStore } from '../app/store/testStore';
import { collectEditorFoldedKeys } from './foldKeys';
import { foldRangeForLine } from './foldRanges';
import { foldingExtension } from './folding';
import { FoldSync } from './foldSync';
import { StoreSync, WRITE_DELAY_MS } from './storeSync';

/** Alpha has child nodes, so fold memory can anchor it; Beta has text only. */
const BODY = '# Doc\n\n## Alpha\n- one\n  - deep\n\n## Beta\nmore';

/** A view without a page, wired as the editor host wires its view: text and folds in step with the store. */
class Holder {
  state: EditorState;
  text!: StoreSync;
  folds!: FoldSync;
  constructor(doc: string) {
    this.state = EditorState.create({ doc, extensions: [foldingExtension(() => {})] });
  }
  dispatch = (spec: TransactionSpec): void => {
    const tr = this.state.update(spec);
    this.state = tr.state;
    this.text?.noteUpdate(tr.docChanged);
    if (tr.effects.some((e) => e.is(foldEffect) || e.is(unfoldEffect))) this.folds?.report(collectEditorFoldedKeys(this.state));
  };
  connect(): this {
    this.text = new StoreSync(this, appStore, () => this.folds.applyStored());
    this.folds = new FoldSync(this, appStore, () => this.text.flush());
    return this;
  }
  type(text: string): void {
    const end = this.state.doc.length;
    this.dispatch({ changes: { from: end, insert: text }, userEvent: 'input.type' });
  }
  fold(line: number): void {
    this.dispatch({ effects: foldEffect.of(foldRangeForLine(this.state, line)!) });
  }
  foldedLines(): number[] {
    const lines: number[] = [];
    foldedRanges(this.state).between(0, this.state.doc.length, (from) => {
      lines.push(this.state.doc.lineAt(from).number);
    });
    return lines.sort((a, b) => a - b);
  }
}

describe('folds between the editor and the store', () => {
  const { state } = useFreshStore(() => ({ startWithExample: 'false' }));
  let holder: Holder;

  beforeEach(() => {
    vi.useFakeTimers();
    state().setMarkdown(BODY);
    holder = new Holder(BODY).connect();
  });
  afterEach(() => {
    holder.text.dispose();
    holder.folds.dispose();
    vi.useRealTimers();
  });

  it('a fold made in the editor puts its key in the store', () => {
    holder.fold(3);
    expect(state().foldedKeys).toEqual(new Set([keyOfTopic(BODY, 'Alpha')]));
  });

  it('a key set in the store folds the line; a key taken away opens it', () => {
    state().setFoldedKeys(new Set([keyOfTopic(BODY, 'Beta')]));
    expect(holder.foldedLines()).toEqual([7]);
    state().setFoldedKeys(new Set());
    expect(holder.foldedLines()).toEqual([]);
  });

  it('with fold memory on, a fold within the write delay keeps the typed text, the anchor and the "folded:" id', () => {
    state().setFoldMemory(true);
    holder.type('!');
    vi.advanceTimersByTime(WRITE_DELAY_MS / 4);
    holder.fold(3);
    vi.advanceTimersByTime(WRITE_DELAY_MS * 2);
    const { markdown, frontmatter } = state();
    const id = /## Alpha \^(\S+)/.exec(markdown)?.[1];
    expect(markdown.endsWith('more!')).toBe(true);
    expect(id).toBeDefined();
    expect(readFoldedIds(frontmatter)).toEqual([id]);
    expect(holder.state.doc.toString()).toBe(markdown);
    expect(holder.foldedLines()).toEqual([3]);
  });

  it('an outside change that rewrites a folded section closes its fold again', () => {
    holder.fold(3);
    state().setMarkdown('# Doc\n\n## Alpha\n- uno\n  - deep\n\n## Beta\nmore');
    expect(holder.foldedLines()).toEqual([3]);
  });

  it('on closing, the view hands its folds to the store', () => {
    holder.folds.dispose();
    holder.state = holder.state.update({ effects: foldEffect.of(foldRangeForLine(holder.state, 7)!) }).state;
    holder.folds.writeToStore();
    expect(state().foldedKeys).toEqual(new Set([keyOfTopic(BODY, 'Beta')]));
  });
});
