import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { appStore } from '../app/store';
import { useFreshStore } from '../app/store/testStore';
import { setActiveEditorView } from './activeView';
import { insertImage, insertLink } from './linkCommands';
import { linkDialogStore } from './linkDialogStore';
import { stateWith, viewOf } from './testState';

/** A clipboard that holds `text`, or refuses to be read when it is null. */
function clipboardWith(text: string | null): void {
  const readText = text === null ? () => Promise.reject(new Error('denied')) : () => Promise.resolve(text);
  vi.stubGlobal('navigator', { clipboard: { readText } });
}

const selectionText = (view: ReturnType<typeof viewOf>) => view.state.sliceDoc(view.state.selection.main.from, view.state.selection.main.to);

describe('link and image commands', () => {
  useFreshStore();
  beforeEach(() => appStore.setState({ linkFromClipboard: true, docsMode: false }));
  afterEach(() => {
    vi.unstubAllGlobals();
    setActiveEditorView(null);
    linkDialogStore.getState().close();
  });

  it.each([
    // command, selected word?, clipboard, text after, selection after
    ['link', true, 'https://x.org', '[word](https://x.org)', 'cursor'],
    ['link', false, 'https://x.org', '[link](https://x.org)', 'link'],
    ['link', true, null, '[word](url)', 'url'],
    ['link', true, 'not a url', '[word](url)', 'url'],
    ['link', false, 'www.x.org', '[link](www.x.org)', 'link'],
    ['image', false, null, '![alt](url)', 'url'],
    ['image', false, 'https://x.org/p.png', '![alt](https://x.org/p.png)', 'alt'],
    ['image', true, 'mailto:a@b', '![word](mailto:a@b)', 'cursor'],
  ] as const)('%s, word selected %s, clipboard %j', async (command, selected, clipboard, text, selection) => {
    clipboardWith(clipboard);
    const view = viewOf(stateWith('word', [selected ? [0, 4] : [4, 4]]));
    const doc = selected ? text : `word${text}`;
    await (command === 'link' ? insertLink : insertImage)(view);
    expect(view.state.doc.toString()).toBe(doc);
    if (selection === 'cursor') expect(view.state.selection.main.empty && view.state.selection.main.head === doc.length).toBe(true);
    else expect(selectionText(view)).toBe(selection);
    expect(view.focused).toBe(1);
  });

  it('goes on without a URL when the clipboard refuses, and shows nothing', async () => {
    clipboardWith(null);
    const view = viewOf(stateWith('w', [[0, 1]]));
    await insertLink(view);
    expect(view.state.doc.toString()).toBe('[w](url)');
    expect(linkDialogStore.getState().draft).toBeNull();
  });

  it('leaves the clipboard alone when the setting is off', async () => {
    const readText = vi.fn(() => Promise.resolve('https://x.org'));
    vi.stubGlobal('navigator', { clipboard: { readText } });
    appStore.setState({ linkFromClipboard: false });
    const view = viewOf(stateWith('w', [[0, 1]]));
    await insertLink(view);
    expect(view.state.doc.toString()).toBe('[w](url)');
    expect(readText).not.toHaveBeenCalled();
  });

  it('puts a link around every selection range in one step', async () => {
    clipboardWith(null);
    const view = viewOf(stateWith('a b', [[0, 1], [2, 3]]));
    await insertLink(view);
    expect(view.state.doc.toString()).toBe('[a](url) [b](url)');
  });

  it('does nothing without an editor', async () => {
    clipboardWith('https://x.org');
    await expect(insertLink()).resolves.toBeUndefined();
    await expect(insertImage(null)).resolves.toBeUndefined();
    expect(linkDialogStore.getState().draft).toBeNull();
  });

  it('acts on the active editor when given none', async () => {
    clipboardWith(null);
    const view = viewOf(stateWith('w', [[0, 1]]));
    setActiveEditorView(view);
    await insertImage();
    expect(view.state.doc.toString()).toBe('![w](url)');
  });

  describe('in docs mode', () => {
    beforeEach(() => appStore.setState({ docsMode: true }));

    it.each([
      ['a new link over a word, URL from the clipboard', 'link', 'word', [0, 4], 'https://x.org', { kind: 'link', text: 'word', url: 'https://x.org', editing: false, from: 0, to: 4 }],
      ['a new link over a selected address', 'link', 'https://a.b', [0, 11], null, { kind: 'link', text: '', url: 'https://a.b', editing: false }],
      ['a new image at the cursor, clipboard refused', 'image', 'x', [1, 1], null, { kind: 'image', text: '', url: '', editing: false, from: 1, to: 1 }],
      ['the link under the cursor', 'link', 'a [t](u) b', [4, 4], 'https://x.org', { kind: 'link', text: 't', url: 'u', editing: true, from: 2, to: 8 }],
      ['the image under the cursor, from the link command', 'link', '![p|9](i.png)', [3, 3], null, { kind: 'image', text: 'p', width: '9', editing: true }],
      ['a new one right after a link', 'link', '[t](u)', [6, 6], null, { kind: 'link', text: '', editing: false, from: 6, to: 6 }],
    ] as const)('opens the dialog for %s', async (_name, command, doc, [anchor, head], clipboard, expected) => {
      clipboardWith(clipboard);
      const view = viewOf(stateWith(doc, [[anchor, head]]));
      await (command === 'link' ? insertLink : insertImage)(view);
      expect(linkDialogStore.getState().draft).toMatchObject(expected);
      expect(view.state.doc.toString()).toBe(doc);
    });
  });
});
