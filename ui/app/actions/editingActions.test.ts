import { history } from '@codemirror/commands';
import { EditorSelection, EditorState, type TransactionSpec } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setActiveEditorView } from '../../editor/activeView';
import { editorKeyTable } from '../../editor/editorKeymap';
import { linkDialogStore } from '../../editor/linkDialogStore';
import { stateWith, viewOf } from '../../editor/testState';
import { appStore } from '../store';
import { useFreshStore } from '../store/testStore';
import { action } from './index';

/** Just enough of a view for the commands: a state, dispatch and focus. */
class FakeView {
  focused = false;
  constructor(public state: EditorState) {}
  dispatch = (...specs: TransactionSpec[]): void => {
    this.state = this.state.update(...specs).state;
  };
  focus(): void {
    this.focused = true;
  }
}

const DOC = 'first line\nsecond';

function fakeView(): FakeView {
  return new FakeView(EditorState.create({ doc: DOC, selection: EditorSelection.range(0, 5), extensions: [history()] }));
}

const asView = (fake: FakeView): EditorView => fake as unknown as EditorView;

afterEach(() => setActiveEditorView(null));

describe('Paragraph and Format entries', () => {
  it.each<[string, string]>([
    ['para.h1', '# first line\nsecond'],
    ['para.h3', '### first line\nsecond'],
    ['para.h6', '###### first line\nsecond'],
    ['para.body', DOC],
    ['para.bullet', '- first line\nsecond'],
    ['para.ordered', '1. first line\nsecond'],
    ['para.task', '- [ ] first line\nsecond'],
    ['para.quote', '> first line\nsecond'],
    ['para.codeBlock', '```\nfirst\n```\n line\nsecond'],
    ['para.table', '\n| Header 1 | Header 2 |\n| --- | --- |\n| Cell | Cell |\n\n line\nsecond'],
    ['para.hr', '\n---\n line\nsecond'],
    ['format.bold', '**first** line\nsecond'],
    ['format.italic', '*first* line\nsecond'],
    ['format.strike', '~~first~~ line\nsecond'],
    ['format.highlight', '==first== line\nsecond'],
    ['format.code', '`first` line\nsecond'],
  ])('%s changes the active editor and focuses it', (id, expected) => {
    const view = fakeView();
    setActiveEditorView(asView(view));
    action(id).perform!();
    expect(view.state.doc.toString()).toBe(expected);
    expect(view.focused).toBe(true);
  });

  it.each(['para.h2', 'format.bold', 'para.hr', 'edit.selectAll', 'edit.undo'])('%s does nothing without an editor', (id) => {
    expect(() => action(id).perform!()).not.toThrow();
  });
});

describe('an entry and its editor key do the same', () => {
  const keyed = editorKeyTable.filter((binding) => binding.key !== '=' && binding.key !== 'Mod-k');
  const entryOf: Record<string, string> = { 'Mod-b': 'format.bold', 'Mod-i': 'format.italic', 'Mod-0': 'para.body' };
  for (let level = 1; level <= 6; level++) entryOf[`Mod-${level}`] = `para.h${level}`;

  it.each(keyed.map((binding) => [binding.key!, binding] as const))('%s', (key, binding) => {
    const byEntry = fakeView();
    setActiveEditorView(asView(byEntry));
    action(entryOf[key]!).perform!();
    const byKey = fakeView();
    setActiveEditorView(null);
    expect(binding.run!(asView(byKey))).toBe(true);
    expect(byKey.state.doc.toString()).toBe(byEntry.state.doc.toString());
    expect(byKey.state.selection.main).toEqual(byEntry.state.selection.main);
  });

  it('"=" wraps a selection and leaves a cursor to type', () => {
    const equals = editorKeyTable.find((binding) => binding.key === '=')!;
    const view = fakeView();
    expect(equals.run!(asView(view))).toBe(true);
    expect(view.state.doc.toString()).toBe('=first= line\nsecond');
    view.dispatch({ selection: { anchor: 0 } });
    expect(equals.run!(asView(view))).toBe(false);
  });
});

describe('Edit entries', () => {
  it('Undo and Redo use the editor’s own history; Select all selects the whole text', () => {
    const view = fakeView();
    setActiveEditorView(asView(view));
    action('format.bold').perform!();
    action('edit.undo').perform!();
    expect(view.state.doc.toString()).toBe(DOC);
    action('edit.redo').perform!();
    expect(view.state.doc.toString()).toBe('**first** line\nsecond');
    action('edit.selectAll').perform!();
    expect([view.state.selection.main.from, view.state.selection.main.to]).toEqual([0, view.state.doc.length]);
  });
});

describe('Format › Link and Image', () => {
  useFreshStore();
  afterEach(() => {
    vi.unstubAllGlobals();
    linkDialogStore.getState().close();
  });

  /** Lets the command's clipboard read and what follows it run to the end. */
  const settled = (): Promise<void> => new Promise((resolve) => setTimeout(resolve, 0));
  const ctrlK = editorKeyTable.find((binding) => binding.key === 'Mod-k')!;

  it.each([
    // entry, docs mode, text after, draft opened
    ['format.link', false, '[word](https://x.org)', null],
    ['format.image', false, '![word](https://x.org)', null],
    ['format.link', true, 'word', { kind: 'link', text: 'word', url: 'https://x.org', from: 0, to: 4 }],
    ['format.image', true, 'word', { kind: 'image', url: 'https://x.org', from: 0, to: 4 }],
  ] as const)('%s in docs mode %s runs the command on the active editor, as Ctrl+K does for a link', async (id, docsMode, text, draft) => {
    vi.stubGlobal('navigator', { clipboard: { readText: () => Promise.resolve('https://x.org') } });
    appStore.setState({ linkFromClipboard: true, docsMode });
    const runs = [
      (view: EditorView) => (setActiveEditorView(view), action(id).perform!()),
      ...(id === 'format.link' ? [(view: EditorView) => (setActiveEditorView(null), ctrlK.run!(view))] : []),
    ];
    for (const run of runs) {
      linkDialogStore.getState().close();
      const view = viewOf(stateWith('word', [[0, 4]]));
      run(view);
      await settled();
      expect(view.state.doc.toString()).toBe(text);
      if (draft) expect(linkDialogStore.getState().draft).toMatchObject(draft);
      else expect(linkDialogStore.getState().draft).toBeNull();
    }
  });
});
