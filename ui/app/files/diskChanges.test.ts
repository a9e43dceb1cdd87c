import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useFreshStore } from '../store/testStore';
import { startAutoSave } from './autoSave';
import { hasDiskConflict, reloadFromDisk, useDiskConflicts } from './diskChanges';
import { startDiskWatch } from './diskWatch';
import { confirmWindowClose } from './guard';
import { openFile } from './open';
import { keepMine, saveDocument, saveDocumentAs } from './save';
import { useMemoryHost } from './testHost';

const { state } = useFreshStore(() => ({ startWithExample: 'false', windowMode: 'single' }));
const host = useMemoryHost();
const path = '/d/a.md';

/** Lets the page finish what the last host answer started (answers are promises, never timers). */
const settled = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => useDiskConflicts.setState({ paths: new Set() }));

async function openEdited(): Promise<void> {
  host().put(path, 'one\n');
  await openFile(path);
  state().setMarkdown('one\nmine\n');
}

describe('a file another program changed', () => {
  let stopAutoSave: () => void;
  beforeEach(() => {
    vi.useFakeTimers();
    stopAutoSave = startAutoSave();
  });
  afterEach(() => {
    stopAutoSave();
    vi.useRealTimers();
  });

  it.each<[string, () => Promise<unknown>, number]>([
    ['Save', () => saveDocument(), 0],
    ['auto-save', () => vi.advanceTimersByTimeAsync(600), 0],
    ['the save before the window closes', () => confirmWindowClose(), 1],
  ])('is not written over by %s while the document has unsaved edits', async (_, write, questions) => {
    await openEdited();
    host().put(path, 'one\ntheirs\n');
    await write();
    expect(host().text(path)).toBe('one\ntheirs\n');
    expect(state()).toMatchObject({ markdown: 'one\nmine\n', dirty: true, filePath: path });
    expect(hasDiskConflict(path)).toBe(true);
    expect(host().messages).toHaveLength(questions);
    expect(host().messages.every((shown) => shown.buttons === 'YesNo')).toBe(true);
  });

  it('is taken in at the next save by a document without unsaved edits', async () => {
    host().put(path, 'one\n');
    await openFile(path);
    host().put(path, '---\ntitle: T\n---\n\none\r\ntheirs\r\n');
    await expect(saveDocument()).resolves.toBe(false);
    expect(host().text(path)).toBe('---\ntitle: T\n---\n\none\r\ntheirs\r\n');
    expect(state()).toMatchObject({ markdown: '\none\ntheirs\n', frontmatter: 'title: T', fileEol: '\r\n', dirty: false });
    expect(state().undoStack.at(-1)).toBe('one\n');
    expect(hasDiskConflict(path)).toBe(false);
  });

  it('"Keep mine" writes the edits over it; a later outside change is caught again', async () => {
    await openEdited();
    host().put(path, 'theirs\n');
    await saveDocument();
    await expect(keepMine(state().docId)).resolves.toBe(true);
    expect(host().text(path)).toBe('one\nmine\n');
    expect(state()).toMatchObject({ dirty: false });
    expect(hasDiskConflict(path)).toBe(false);

    state().setMarkdown('one\nmine\nmore\n');
    host().put(path, 'theirs again\n');
    await vi.advanceTimersByTimeAsync(600);
    expect(host().text(path)).toBe('theirs again\n');
    expect(hasDiskConflict(path)).toBe(true);
  });

  it('"Reload" drops the edits for the text on disk', async () => {
    await openEdited();
    host().put(path, 'one\ntheirs\n');
    await saveDocument();
    await expect(reloadFromDisk(state().docId, { discardEdits: true })).resolves.toBe(true);
    expect(state()).toMatchObject({ markdown: 'one\ntheirs\n', dirty: false });
    expect(hasDiskConflict(path)).toBe(false);
    await vi.advanceTimersByTimeAsync(600);
    expect(host().text(path)).toBe('one\ntheirs\n');
  });

  it('deleted while open, is written again by the next save', async () => {
    await openEdited();
    host().files.delete(path);
    await expect(saveDocument()).resolves.toBe(true);
    expect(host().text(path)).toBe('one\nmine\n');
    expect(state().dirty).toBe(false);
  });
});

describe('a byte-order mark', () => {
  const bom = [0xef, 0xbb, 0xbf];

  it('that the file began with is kept by Save and by Save as; a file without one gets none', async () => {
    host().put(path, new Uint8Array([...bom, 0x61]));
    await openFile(path);
    state().setMarkdown('b');
    await saveDocument();
    expect([...(host().files.get(path) ?? [])]).toEqual([...bom, 0x62]);
    host().dialogPath = '/d/copy.md';
    await saveDocumentAs();
    expect([...(host().files.get('/d/copy.md') ?? [])]).toEqual([...bom, 0x62]);

    host().put('/d/plain.md', 'a');
    await openFile('/d/plain.md');
    state().setMarkdown('b');
    await saveDocument();
    expect(host().text('/d/plain.md')).toBe('b');
  });
});

describe('watching the open files', () => {
  let stopWatch: () => void;
  beforeEach(async () => {
    stopWatch = await startDiskWatch();
  });
  afterEach(() => stopWatch());

  it('follows the documents as they open and close', async () => {
    host().put(path, 'a');
    host().put('/d/b.md', 'b');
    await openFile(path);
    expect([...host().watched]).toEqual([path]);
    await openFile('/d/b.md');
    expect([...host().watched]).toEqual(['/d/b.md']);
    stopWatch();
    expect([...host().watched]).toEqual([]);
  });

  it('a clean document takes a change at once, keeping its place in the store; one with edits raises the question', async () => {
    host().put(path, 'one\n');
    await openFile(path);
    const revision = state().revision;
    host().changeOnDisk(path, 'one\ntwo\n');
    await vi.waitFor(() => expect(state().markdown).toBe('one\ntwo\n'));
    expect(state()).toMatchObject({ dirty: false, revision });

    state().setMarkdown('one\ntwo\nmine\n');
    host().changeOnDisk(path, 'one\ntwo\ntheirs\n');
    await vi.waitFor(() => expect(hasDiskConflict(path)).toBe(true));
    expect(state()).toMatchObject({ markdown: 'one\ntwo\nmine\n', dirty: true });
    expect(host().text(path)).toBe('one\ntwo\ntheirs\n');
  });

  it('the question goes with the document: dropped, then opened again, the file shows as it is', async () => {
    await openEdited();
    host().changeOnDisk(path, 'theirs\n');
    await vi.waitFor(() => expect(hasDiskConflict(path)).toBe(true));
    host().put('/d/b.md', 'b');
    host().answers.push('Yes');
    await openFile('/d/b.md');
    expect(hasDiskConflict(path)).toBe(false);
    await openFile(path);
    expect(state()).toMatchObject({ markdown: 'theirs\n', dirty: false });
    expect(hasDiskConflict(path)).toBe(false);
  });

  it('the report of our own write changes nothing', async () => {
    await openEdited();
    await saveDocument();
    host().standIn.emit('file-changed', { path });
    await settled();
    expect(state()).toMatchObject({ markdown: 'one\nmine\n', dirty: false });
    expect(hasDiskConflict(path)).toBe(false);
    expect(host().standIn.calls.filter((call) => call.cmd === 'plugin:fs|read_file')).toHaveLength(1);
  });
});
