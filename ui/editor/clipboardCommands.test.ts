import { afterEach, describe, expect, it, vi } from 'vitest';
import { createStandIn } from '../host/standin';
import { setTransport } from '../host/transport';
import { copyAsHtml, editorPaste, readClipboardUrl } from './clipboardCommands';
import { stateWith, viewOf } from './testState';

/** A clipboard whose item and text writes succeed or fail as asked, recording what they got. */
function fakeClipboard({ write = true, writeText = true, read = 'pasted' as string | null } = {}) {
  const items: Record<string, string>[] = [];
  const texts: string[] = [];
  vi.stubGlobal(
    'ClipboardItem',
    class {
      constructor(readonly parts: Record<string, Blob>) {}
    },
  );
  vi.stubGlobal('navigator', {
    clipboard: {
      async write(list: { parts: Record<string, Blob> }[]) {
        if (!write) throw new Error('denied');
        for (const item of list) {
          const entry: Record<string, string> = {};
          for (const [type, blob] of Object.entries(item.parts)) entry[type] = await blob.text();
          items.push(entry);
        }
      },
      async writeText(text: string) {
        if (!writeText) throw new Error('denied');
        texts.push(text);
      },
      readText: () => (read === null ? Promise.reject(new Error('denied')) : Promise.resolve(read)),
    },
  });
  return { items, texts };
}

afterEach(() => {
  vi.unstubAllGlobals();
  setTransport(null);
});

describe('copyAsHtml', () => {
  it('puts a heading and a word from two ranges on the clipboard as HTML and as plain text', async () => {
    const clip = fakeClipboard();
    const view = viewOf(stateWith('# Title\nmiddle\nword', [[0, 7], [15, 19]]));
    await copyAsHtml(view);
    const html = '<h1>Title</h1>\n<p>word</p>';
    expect(clip.items).toEqual([{ 'text/html': html, 'text/plain': html }]);
    expect(view.focused).toBe(1);
  });

  it('falls back to plain text, then stays silent', async () => {
    const plainOnly = fakeClipboard({ write: false });
    await copyAsHtml(viewOf(stateWith('**b**', [[0, 5]])));
    expect(plainOnly.texts).toEqual(['<p><strong>b</strong></p>']);
    const neither = fakeClipboard({ write: false, writeText: false });
    const view = viewOf(stateWith('x', [[0, 1]]));
    await expect(copyAsHtml(view)).resolves.toBeUndefined();
    expect(neither.items.length + neither.texts.length).toBe(0);
    expect(view.focused).toBe(1);
  });

  it('only focuses with nothing selected, and does nothing without an editor', async () => {
    const clip = fakeClipboard();
    const view = viewOf(stateWith('text', [2]));
    await copyAsHtml(view);
    await copyAsHtml();
    expect(clip.items).toEqual([]);
    expect(view.focused).toBe(1);
  });
});

describe('editorPaste', () => {
  it("leaves the paste to the host's Edit command where there is one, after focusing the editor", async () => {
    const host = createStandIn({ run_editing_command: () => null });
    setTransport(host);
    const readText = vi.fn(() => Promise.resolve('page text'));
    vi.stubGlobal('navigator', { clipboard: { readText } });
    const view = viewOf(stateWith('ab', [1]));
    await editorPaste(view);
    expect(host.calls).toEqual([{ cmd: 'run_editing_command', args: { command: 'paste' } }]);
    expect(readText).not.toHaveBeenCalled();
    expect([view.state.doc.toString(), view.focused]).toEqual(['ab', 1]);
  });

  it("reads the page's clipboard where the host refuses", async () => {
    setTransport(createStandIn({ run_editing_command: () => Promise.reject(new Error('no windows')) }));
    fakeClipboard({ read: 'Z' });
    const view = viewOf(stateWith('ab', [1]));
    await editorPaste(view);
    expect(view.state.doc.toString()).toBe('aZb');
  });

  it('puts the clipboard text in place of every range, cursor after it', async () => {
    fakeClipboard({ read: 'Z' });
    const view = viewOf(stateWith('ab cd', [[0, 2], [3, 5]]));
    await editorPaste(view);
    expect(view.state.doc.toString()).toBe('Z Z');
    expect(view.state.selection.ranges.map((r) => r.head)).toEqual([1, 3]);
    expect(view.focused).toBe(1);
  });

  it('inserts nothing when the clipboard refuses, and still focuses', async () => {
    fakeClipboard({ read: null });
    const view = viewOf(stateWith('ab', [1]));
    await editorPaste(view);
    expect(view.state.doc.toString()).toBe('ab');
    expect(view.focused).toBe(1);
  });
});

describe('readClipboardUrl', () => {
  it.each([
    ['  https://x.org/a?b  ', 'https://x.org/a?b'],
    ['HTTP://X.ORG', 'HTTP://X.ORG'],
    ['git+ssh://h/r', 'git+ssh://h/r'],
    ['mailto:a@b.c', 'mailto:a@b.c'],
    ['www.x.org', 'www.x.org'],
    ['https://x.org and words', null],
    ['just text', null],
    ['https://', null],
    [null, null],
  ])('%j → %j', async (text, expected) => {
    fakeClipboard({ read: text });
    expect(await readClipboardUrl()).toBe(expected);
  });
});
