import { describe, expect, it } from 'vitest';
import { useFreshStore } from '../store/testStore';
import { useDiskConflicts } from './diskChanges';
import { openFile } from './open';
import { saveBlobWithDialog, saveDocument, saveDocumentAs } from './save';
import { useMemoryHost } from './testHost';

const { state } = useFreshStore(() => ({ startWithExample: 'false', windowMode: 'single' }));
const host = useMemoryHost();

describe('Save', () => {
  it.each([
    ['auto', 'a\r\nb\r\n', 'a\r\nb\r\nc\r\n'],
    ['auto', 'a\nb\n', 'a\nb\nc\n'],
    ['lf', 'a\r\nb\r\n', 'a\nb\nc\n'],
    ['crlf', 'a\nb\n', 'a\r\nb\r\nc\r\n'],
  ])('with line endings "%s" a file of %j is written as %j', async (lineEnding, before, after) => {
    state().setLineEnding(lineEnding as 'auto');
    host().put('/d/a.md', before);
    await openFile('/d/a.md');
    state().setMarkdown(`${state().markdown}c\n`);
    await expect(saveDocument()).resolves.toBe(true);
    expect(host().text('/d/a.md')).toBe(after);
    expect(state()).toMatchObject({ dirty: false, filePath: '/d/a.md' });
  });

  it('keeps the frontmatter and adds the plugin line once the document was shown as a map', async () => {
    host().put('/d/a.md', '---\ntitle: A\n---\n\n# A\n');
    await openFile('/d/a.md');
    state().setMode('mindmap');
    await saveDocument();
    expect(host().text('/d/a.md')).toBe('---\nmindmap-plugin: basic\ntitle: A\n---\n\n# A\n');
  });

  it('renames the file after its first heading, and lists the new path first', async () => {
    state().setSyncHeadingFilename(true);
    host().put('/d/notes.md', '# notes\n');
    await openFile('/d/notes.md');
    state().setMarkdown('# Q3 **Plan**: notes?\n');
    await saveDocument();
    expect([...host().files.keys()]).toEqual(['/d/Q3 Plan notes.md']);
    expect(host().text('/d/Q3 Plan notes.md')).toBe('# Q3 **Plan**: notes?\n');
    expect(state()).toMatchObject({ filePath: '/d/Q3 Plan notes.md', dirty: false });
    expect(state().recentFiles.slice(0, 2)).toEqual(['/d/Q3 Plan notes.md', '/d/notes.md']);
  });

  it.each([
    ['exists already', false],
    ['appears between the check and the rename', true],
  ])('never replaces a file of the heading’s name that %s', async (_, race) => {
    state().setSyncHeadingFilename(true);
    host().put('/d/Plan.md', 'precious');
    if (race) host().hiddenFromExists.add('/d/Plan.md');
    host().put('/d/a.md', 'x');
    await openFile('/d/a.md');
    state().setMarkdown('# Plan\n');
    await expect(saveDocument()).resolves.toBe(true);
    expect(host().text('/d/Plan.md')).toBe('precious');
    expect(host().text('/d/a.md')).toBe('# Plan\n');
    expect(state()).toMatchObject({ filePath: '/d/a.md', dirty: false });
  });

  it('reports every failed save with the failure text and leaves the document unsaved', async () => {
    host().put('/d/a.md', 'x');
    await openFile('/d/a.md');
    state().setMarkdown('y');
    host().failWrites = 'No space left on device (os error 28)';
    await expect(saveDocument()).resolves.toBe(false);
    await expect(saveDocument()).resolves.toBe(false);
    expect(host().messages).toEqual([
      { message: 'Could not save a.md.\nNo space left on device (os error 28)', title: 'Quillora', kind: 'error', buttons: 'Ok' },
      expect.objectContaining({ kind: 'error' }),
    ]);
    expect(state()).toMatchObject({ dirty: true, filePath: '/d/a.md' });
    expect(host().text('/d/a.md')).toBe('x');
  });

  it('two saves of one file at once are written one after the other, the later text last and neither taken for a change on disk', async () => {
    host().put('/d/a.md', '# A\n');
    await openFile('/d/a.md');
    state().setMarkdown('# A\n\nfirst\n');
    const first = saveDocument();
    state().setMarkdown('# A\n\nsecond\n');
    const second = saveDocument();
    await expect(Promise.all([first, second])).resolves.toEqual([true, true]);
    expect(host().text('/d/a.md')).toBe('# A\n\nsecond\n');
    expect(state().dirty).toBe(false);
    expect(useDiskConflicts.getState().paths.size).toBe(0);
    expect(host().messages).toEqual([]);
  });

  it('an untitled document goes to Save as', async () => {
    state().setMarkdown('# Trip...\n');
    host().dialogPath = '/d/chosen.md';
    await saveDocument();
    const dialog = host().standIn.calls.find((call) => call.cmd === 'plugin:dialog|save');
    expect(dialog?.args).toMatchObject({ defaultPath: 'Trip.md' });
    expect(host().text('/d/chosen.md')).toBe('# Trip...\n');
    expect(state()).toMatchObject({ filePath: '/d/chosen.md', dirty: false, recentFiles: ['/d/chosen.md'] });
  });
});

describe('Save as', () => {
  it('suggests "untitled.md" without a heading; cancelling changes nothing', async () => {
    state().setMarkdown('no heading');
    await expect(saveDocumentAs()).resolves.toBe(false);
    expect(host().standIn.calls.at(-1)?.args).toMatchObject({ defaultPath: 'untitled.md' });
    expect(state()).toMatchObject({ filePath: null, dirty: true });
  });

  it.each([
    ['its own folder', '/d/notes/a.md', '/d/notes/Trip.md'],
    ['the folder of the last document opened, when untitled', null, '/d/notes/Trip.md'],
  ])('opens the dialog in %s', async (_, documentPath, offered) => {
    host().put('/d/notes/a.md', 'x');
    await openFile('/d/notes/a.md');
    if (documentPath === null) state().newDoc();
    state().setMarkdown('# Trip\n');
    await saveDocumentAs();
    expect(host().standIn.calls.at(-1)?.args).toMatchObject({ defaultPath: offered });
  });

  it('never renames to the heading, even with heading names on', async () => {
    state().setSyncHeadingFilename(true);
    state().setMarkdown('# Plan\n');
    host().dialogPath = '/d/other.md';
    await saveDocumentAs();
    expect([...host().files.keys()]).toEqual(['/d/other.md']);
  });
});

describe('files that are not UTF-8', () => {
  const latin1 = new Uint8Array([0x23, 0x20, 0x43, 0x61, 0x66, 0xe9, 0x0a]);

  it('open with a warning; Save asks first and writes nothing on No', async () => {
    host().put('/d/latin.md', latin1);
    await openFile('/d/latin.md');
    expect(state().markdown).toBe('# Caf\uFFFD\n');
    expect(host().messages).toEqual([expect.objectContaining({ kind: 'warning', message: expect.stringContaining('latin.md is not valid UTF-8') })]);
    state().setMarkdown('# Café\n');
    await expect(saveDocument()).resolves.toBe(false);
    expect(host().files.get('/d/latin.md')).toEqual(latin1);
    expect(host().messages[1]).toMatchObject({ buttons: 'YesNo', message: expect.stringContaining('Save anyway?') });
    host().answers.push('Yes');
    await expect(saveDocument()).resolves.toBe(true);
    expect(host().text('/d/latin.md')).toBe('# Café\n');
  });

  it('a byte-order mark is dropped and the file counts as text', async () => {
    host().put('/d/bom.md', new Uint8Array([0xef, 0xbb, 0xbf, 0x61]));
    await openFile('/d/bom.md');
    expect(state().markdown).toBe('a');
    expect(host().messages).toEqual([]);
  });
});

describe('saveBlobWithDialog', () => {
  it('writes the bytes where the user chose, or gives false when cancelled', async () => {
    await expect(saveBlobWithDialog(new Uint8Array([1, 2]), 'x.json', [{ name: 'JSON', extensions: ['json'] }])).resolves.toBe(false);
    host().dialogPath = '/d/x.json';
    await expect(saveBlobWithDialog(new Blob(['{}']), 'x.json', [])).resolves.toBe(true);
    expect(host().text('/d/x.json')).toBe('{}');
  });

  it('opens the dialog beside the document', async () => {
    host().put('/d/notes/a.md', 'x');
    await openFile('/d/notes/a.md');
    await saveBlobWithDialog(new Uint8Array([1]), 'x.json', []);
    expect(host().standIn.calls.at(-1)?.args).toMatchObject({ defaultPath: '/d/notes/x.json' });
  });
});
