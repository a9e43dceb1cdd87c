import { afterEach, describe, expect, it } from 'vitest';
import { registerPendingFlush } from '../pendingFlush';
import { useFreshStore } from '../store/testStore';
import { confirmWindowClose, newDocument, newMapDocument, requestTabClose, switchTab } from './guard';
import { openFile } from './open';
import { useMemoryHost } from './testHost';

let windowMode = 'single';
const { state } = useFreshStore(() => ({ startWithExample: 'false', windowMode }));
const host = useMemoryHost();
const stops: Array<() => void> = [];

afterEach(() => {
  stops.splice(0).forEach((stop) => stop());
  windowMode = 'single';
});

/** A view that holds `text` back until it is flushed. */
function pendingEdit(text: string): void {
  stops.push(registerPendingFlush(() => state().setMarkdown(text)));
}

/** The Yes/No warning that asks before a changed document is dropped. */
const question = (message: string) => ({ message, buttons: 'YesNo', kind: 'warning', title: 'Quillora' });
const closeQuestion = question('This tab has unsaved changes. Close it anyway?');
const untitledQuestion = question('Untitled has unsaved changes. Close it anyway?');

describe('replacing the document outside tab mode', () => {
  it('flushes the pending edit and saves the document before another file replaces it', async () => {
    host().put('/d/a.md', 'a');
    host().put('/d/b.md', 'b');
    await openFile('/d/a.md');
    pendingEdit('a typed');
    await openFile('/d/b.md');
    expect(host().text('/d/a.md')).toBe('a typed');
    expect(state()).toMatchObject({ filePath: '/d/b.md', markdown: 'b' });
  });

  it.each([
    ['No', 'unsaved', null],
    ['Yes', '# Untitled\n', null],
  ])('asks before New replaces a changed untitled document (answer %s)', async (answer, markdown, filePath) => {
    state().setMarkdown('unsaved');
    host().answers.push(answer);
    await newDocument();
    expect(host().messages).toEqual([untitledQuestion]);
    expect(state()).toMatchObject({ markdown, filePath });
  });

  it('a question that cannot be shown counts as No', async () => {
    state().setMarkdown('unsaved');
    host().put('/d/b.md', 'b');
    const broken = host().standIn;
    const invoke = broken.invoke.bind(broken);
    broken.invoke = (cmd, args) => (cmd === 'plugin:dialog|message' ? Promise.reject(new Error('no display')) : invoke(cmd, args));
    await openFile('/d/b.md');
    expect(state()).toMatchObject({ markdown: 'unsaved', filePath: null });
  });

  it('a failed save is reported and asked about; No keeps the document', async () => {
    host().put('/d/a.md', 'a');
    host().put('/d/b.md', 'b');
    await openFile('/d/a.md');
    state().setMarkdown('a changed');
    host().failWrites = 'Permission denied (os error 13)';
    await openFile('/d/b.md');
    expect(host().messages.map((m) => m.kind)).toEqual(['error', 'warning']);
    expect(state()).toMatchObject({ filePath: '/d/a.md', markdown: 'a changed', dirty: true });
  });
});

describe('a new document shown as a map', () => {
  it.each([
    ['Mindmap', false, 'mindmap_type: side', false],
    ['Flower map', true, 'mindmap_type: side\nmindmap_flora: true', true],
  ])('%s: a map whose frontmatter names its layout, unsaved only as a flower map', async (_, flora, frontmatter, dirty) => {
    await newMapDocument('side', flora);
    expect(state()).toMatchObject({ mode: 'mindmap', frontmatter, dirty, docMindType: 'side' });
    expect(host().messages).toEqual([]);
  });

  it.each([
    ['No', 'unsaved', null],
    ['Yes', '# Untitled\n', 'mindmap_type: fishbone'],
  ])('asks first over a changed untitled document (answer %s)', async (answer, markdown, frontmatter) => {
    state().setMarkdown('unsaved');
    host().answers.push(answer);
    await newMapDocument('fishbone');
    expect(host().messages).toEqual([untitledQuestion]);
    expect(state()).toMatchObject({ markdown, frontmatter });
  });

  it('in tab mode opens a new tab without asking', async () => {
    state().setWindowMode('tab');
    state().setMarkdown('unsaved');
    await newMapDocument('radial', true);
    expect(host().messages).toEqual([]);
    expect(state().tabs.map((tab) => tab.markdown)).toEqual(['unsaved', expect.any(String)]);
    expect(state()).toMatchObject({ dirty: true, frontmatter: 'mindmap_type: radial\nmindmap_flora: true', markdown: '# Untitled\n' });
  });
});

describe('the question names the document where no tab bar shows it', () => {
  it.each([
    ['single', null, 'Untitled has unsaved changes. Close it anyway?'],
    ['window', null, 'Untitled has unsaved changes. Close it anyway?'],
    ['window', '/d/notes.md', 'notes.md has unsaved changes. Close it anyway?'],
    ['single', 'C:\\docs\\plan.markdown', 'plan.markdown has unsaved changes. Close it anyway?'],
    ['tab', null, 'This tab has unsaved changes. Close it anyway?'],
    ['tab', '/d/notes.md', 'This tab has unsaved changes. Close it anyway?'],
  ] as const)('in %s mode, a changed document at %j is asked about as %j', async (mode, path, message) => {
    state().setWindowMode(mode);
    if (path !== null) {
      host().put(path, 'text');
      await openFile(path);
      host().failWrites = 'Read-only file system (os error 30)';
    }
    state().setMarkdown('changed');
    await expect(confirmWindowClose()).resolves.toBe(false);
    expect(host().messages.at(-1)).toEqual(question(message));
  });
});

describe('tabs', () => {
  /** Tab mode with /d/a.md in the first tab and /d/b.md in the second, active one. */
  async function twoTabs(): Promise<void> {
    windowMode = 'tab';
    state().setWindowMode('tab');
    host().put('/d/a.md', 'a');
    host().put('/d/b.md', 'b');
    await openFile('/d/a.md');
    await openFile('/d/b.md');
  }

  it('a pending edit lands in the tab it was typed in, and is saved on the switch', async () => {
    await twoTabs();
    pendingEdit('b typed');
    await switchTab('tab-1');
    expect(host().text('/d/b.md')).toBe('b typed');
    expect(state()).toMatchObject({ activeTabId: 'tab-1', markdown: 'a' });
    expect(state().tabs[1]).toMatchObject({ markdown: 'b typed', dirty: false });
  });

  it('keys typed while the switch saves the tab land in that tab', async () => {
    await twoTabs();
    let typed = 'b typed';
    stops.push(registerPendingFlush(() => state().setMarkdown(typed)));
    const standIn = host().standIn;
    const invoke = standIn.invoke.bind(standIn);
    standIn.invoke = async (cmd, args) => {
      const answer = await invoke(cmd, args);
      if (cmd === 'plugin:fs|write_text_file') typed = 'b typed more';
      return answer;
    };
    await switchTab('tab-1');
    expect(host().text('/d/b.md')).toBe('b typed');
    expect(state().tabs[1]).toMatchObject({ markdown: 'b typed more', dirty: true });
  });

  it('closing a changed tab with a file saves it first; a changed untitled one is asked about', async () => {
    state().setWindowMode('tab');
    host().put('/d/a.md', 'a');
    await openFile('/d/a.md');
    state().setMarkdown('a changed');
    state().newDoc();
    state().setMarkdown('draft');
    await expect(requestTabClose('tab-1')).resolves.toBe(true);
    expect(host().text('/d/a.md')).toBe('a changed');
    await expect(requestTabClose('tab-2')).resolves.toBe(false);
    expect(host().messages).toEqual([closeQuestion]);
    expect(state().tabs.map((tab) => tab.id)).toEqual(['tab-2']);
  });

  it('a tab whose save fails stays unless the user agrees to drop it', async () => {
    state().setWindowMode('tab');
    host().put('/d/a.md', 'a');
    await openFile('/d/a.md');
    state().setMarkdown('a changed');
    state().newDoc();
    host().failWrites = 'Read-only file system (os error 30)';
    await expect(requestTabClose('tab-1')).resolves.toBe(false);
    expect(state().tabs).toHaveLength(2);
    host().answers.push('Yes');
    await expect(requestTabClose('tab-1')).resolves.toBe(true);
    expect(state().tabs).toHaveLength(1);
  });
});

describe('closing the window', () => {
  it('saves every changed document with a file, hidden tabs included', async () => {
    state().setWindowMode('tab');
    host().put('/d/a.md', 'a');
    host().put('/d/b.md', 'b');
    await openFile('/d/a.md');
    state().setMarkdown('a changed');
    await openFile('/d/b.md');
    state().setWindowMode('single');
    pendingEdit('b typed');
    await expect(confirmWindowClose()).resolves.toBe(true);
    expect(host().text('/d/a.md')).toBe('a changed');
    expect(host().text('/d/b.md')).toBe('b typed');
    expect(host().messages).toEqual([]);
  });

  it('asks about a changed untitled document, showing its tab; No keeps the window open', async () => {
    state().setWindowMode('tab');
    state().setMarkdown('draft');
    host().put('/d/a.md', 'a');
    await openFile('/d/a.md');
    await expect(confirmWindowClose()).resolves.toBe(false);
    expect(state().activeTabId).toBe('tab-1');
    host().answers.push('Yes');
    await expect(confirmWindowClose()).resolves.toBe(true);
  });

  it('a clean window closes without a question or a write', async () => {
    host().put('/d/a.md', 'a');
    await openFile('/d/a.md');
    await expect(confirmWindowClose()).resolves.toBe(true);
    expect(host().standIn.calls.filter((c) => c.cmd.startsWith('plugin:fs|write') || c.cmd === 'plugin:dialog|message')).toEqual([]);
  });
});
