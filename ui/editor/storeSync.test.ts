import { EditorState, type TransactionSpec } from '@codemirror/state';
import { history, undo, undoDepth } from '@codemirror/commands';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { appStore } from '../app/store';
import { useFreshStore } from '../app/store/testStore';
import { middleChange } from './middleChange';
import { StoreSync, WRITE_DELAY_MS } from './storeSync';

/** A view without a page: holds a state, applies dispatched specs and reports them to the sync. */
class StateHolder {
  transactions = 0;
  sync: StoreSync | null = null;
  constructor(public state: EditorState) {}
  dispatch = (spec: TransactionSpec): void => {
    const tr = this.state.update(spec);
    this.state = tr.state;
    this.transactions++;
    this.sync?.noteUpdate(tr.docChanged);
  };
  type(text: string): void {
    const end = this.state.doc.length;
    this.dispatch({ changes: { from: end, insert: text }, selection: { anchor: end + text.length }, userEvent: 'input.type' });
  }
}

describe('middleChange', () => {
  it.each([
    ['abc', 'abbc', { from: 2, to: 2, insert: 'b' }],
    ['aaa', 'aaaa', { from: 3, to: 3, insert: 'a' }],
    ['abcdef', 'abXYef', { from: 2, to: 4, insert: 'XY' }],
    ['', 'x', { from: 0, to: 0, insert: 'x' }],
    ['hello', '', { from: 0, to: 5, insert: '' }],
    ['a\r\nb', 'a\nb', { from: 1, to: 2, insert: '' }],
  ])('%j → %j', (oldText, newText, expected) => {
    expect(middleChange(oldText, newText)).toEqual(expected);
  });

  it('gives nothing for equal texts', () => {
    expect(middleChange('same', 'same')).toBeNull();
  });
});

describe('StoreSync', () => {
  useFreshStore();
  let holder: StateHolder;
  let sync: StoreSync;

  beforeEach(() => {
    vi.useFakeTimers();
    appStore.getState().setMarkdown('start');
    holder = new StateHolder(EditorState.create({ doc: 'start', extensions: [history()] }));
    sync = new StoreSync(holder, appStore);
    holder.sync = sync;
  });
  afterEach(() => {
    sync.dispose();
    vi.useRealTimers();
  });

  it('writes once, 200 ms after the last change, with both characters', () => {
    holder.type('a');
    vi.advanceTimersByTime(150);
    holder.type('b');
    vi.advanceTimersByTime(WRITE_DELAY_MS - 1);
    expect(appStore.getState().markdown).toBe('start');
    vi.advanceTimersByTime(1);
    expect(appStore.getState().markdown).toBe('startab');
    expect(appStore.getState().undoStack.at(-1)).toBe('start');
  });

  it('applies an outside change as one middle replacement outside the undo history, keeping the cursor', () => {
    holder.type('X');
    vi.advanceTimersByTime(WRITE_DELAY_MS);
    holder.dispatch({ selection: { anchor: 6 } });
    const before = holder.transactions;
    appStore.getState().setMarkdown('stXYartX');
    expect(holder.transactions).toBe(before + 1);
    expect(holder.state.doc.toString()).toBe('stXYartX');
    expect(holder.state.selection.main.head).toBe(8);
    expect(sync.pending).toBe(false);
    expect(undoDepth(holder.state)).toBe(1);
    undo(holder);
    expect(holder.state.doc.toString()).toBe('stXYart');
  });

  it('takes a body with "\\r\\n" and lone "\\r" line breaks once, without adding lines', () => {
    appStore.getState().setMarkdown('a\r\nb\rc\n');
    expect(holder.state.doc.toString()).toBe('a\nb\nc\n');
    const before = holder.transactions;
    appStore.getState().toggleFocusMode();
    expect(holder.transactions).toBe(before);
  });

  it('skips a store body equal to the view text', () => {
    const before = holder.transactions;
    expect(sync.applyOutsideChange()).toBe(false);
    appStore.getState().toggleFocusMode();
    expect(holder.transactions).toBe(before);
  });

  it('reads the view text no more once it agrees with the body, after its own write or an outside change', () => {
    holder.type('W');
    vi.advanceTimersByTime(WRITE_DELAY_MS);
    appStore.getState().setMarkdown('a\r\nb');
    const read = vi.spyOn(holder.state.doc, 'toString');
    appStore.getState().toggleFocusMode();
    appStore.getState().toggleFocusMode();
    expect(read).not.toHaveBeenCalled();
    appStore.getState().setMarkdown('a\r\nbc');
    expect(holder.state.doc.toString()).toBe('a\nbc');
  });

  it('leaves the view alone when the store takes another document, which gets a view of its own', () => {
    const before = holder.transactions;
    appStore.getState().importDoc('another document');
    expect(holder.transactions).toBe(before);
    expect(holder.state.doc.toString()).toBe('start');
  });

  it('ignores the store while a write is pending, then replaces the store body', () => {
    holder.type('!');
    appStore.getState().setMarkdown('outside');
    expect(holder.state.doc.toString()).toBe('start!');
    vi.advanceTimersByTime(WRITE_DELAY_MS);
    expect(appStore.getState().markdown).toBe('start!');
  });

  it('flushes a pending write at once and does nothing without one', () => {
    const undoBefore = appStore.getState().undoStack.length;
    sync.flush();
    expect(appStore.getState().undoStack.length).toBe(undoBefore);
    holder.type('?');
    sync.flush();
    expect(appStore.getState().markdown).toBe('start?');
    vi.advanceTimersByTime(WRITE_DELAY_MS);
    expect(appStore.getState().undoStack.length).toBe(undoBefore + 1);
  });

  it('clears its applying state when a dispatch fails, so later edits are written', () => {
    const dispatch = holder.dispatch;
    holder.dispatch = () => {
      throw new Error('view gone');
    };
    expect(() => appStore.getState().setMarkdown('elsewhere')).toThrow('view gone');
    holder.dispatch = dispatch;
    holder.type('#');
    vi.advanceTimersByTime(WRITE_DELAY_MS);
    expect(appStore.getState().markdown).toBe('start#');
  });

  it('drops a pending write on dispose', () => {
    holder.type('z');
    sync.dispose();
    vi.advanceTimersByTime(WRITE_DELAY_MS);
    expect(appStore.getState().markdown).toBe('start');
  });
});
