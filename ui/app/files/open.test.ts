import { describe, expect, it, vi } from 'vitest';
import { useFreshStore } from '../store/testStore';
import { answerFileFind, serveWindows } from '../windows/testWindows';
import { openFile, openFileDialog, openRecentFile, type OpenFileOptions } from './open';
import { useMemoryHost } from './testHost';
import { serveLinks } from './testLinks';

const device = vi.hoisted(() => ({ mobile: false }));
vi.mock('../platform', async (original) => ({
  ...(await original<typeof import('../platform')>()),
  get isMobile() {
    return device.mobile;
  },
}));

const { state } = useFreshStore(() => ({ startWithExample: 'false', windowMode: 'single' }));
const host = useMemoryHost();

describe('openFile', () => {
  it('loads the file, bumps the revision and lists it first among the recent files', async () => {
    host().put('/d/a.md', '---\nmindmap_type: down\n---\n# A\r\n');
    await openFile('/d/a.md');
    expect(state()).toMatchObject({ filePath: '/d/a.md', markdown: '# A\n', fileEol: '\r\n', docMindType: 'down', revision: 1, recentFiles: ['/d/a.md'] });
  });

  it('does not read again the file the window already shows', async () => {
    host().put('/d/a.md', 'a');
    await openFile('/d/a.md');
    host().put('/d/a.md', 'changed on disk');
    await openFile('/d/a.md');
    expect(state()).toMatchObject({ markdown: 'a', revision: 1 });
  });

  it('a failed read rejects and changes neither the document nor the recent files', async () => {
    state().setMarkdown('mine');
    await expect(openFile('/d/missing.md')).rejects.toMatch(/No such file/);
    expect(state()).toMatchObject({ markdown: 'mine', recentFiles: [], revision: 0 });
  });

  it.each([
    [true, '# Plan\n'],
    [false, ''],
  ])('an empty file with headings-on-empty %s opens as %j, clean', async (on, markdown) => {
    state().setAutoHeadingOnEmpty(on);
    host().put('/d/Plan.md', '');
    await openFile('/d/Plan.md');
    expect(state()).toMatchObject({ markdown, dirty: false });
  });
});

describe('openFile and the other windows', () => {
  it.each([
    ['window', {}, false, true],
    ['window', { dedupe: false }, false, false],
    ['window', {}, true, false],
    ['single', {}, false, false],
    ['tab', {}, false, false],
  ] as Array<['window' | 'single' | 'tab', OpenFileOptions, boolean, boolean]>)(
    'mode %s, options %j, touch device %s: asks whether another window shows the file: %s',
    async (mode, options, mobile, asks) => {
      device.mobile = mobile;
      state().setWindowMode(mode);
      const windows = serveWindows(host().standIn, ['main', 'win-0']);
      answerFileFind(host().standIn, windows, { 'win-0': true });
      host().put('/d/a.md', 'a');
      try {
        await openFile('/d/a.md', options);
      } finally {
        device.mobile = false;
      }
      expect(windows.emitted.length).toBe(asks ? 1 : 0);
      expect(state().filePath).toBe(asks ? null : '/d/a.md');
    },
  );
});

describe('one file under two paths', () => {
  // "/linkdir" is a symbolic link to "/docs"; "/alias.md" one to the file itself.
  const openAgain = { openFile: (path: string) => openFile(path), openRecentFile };

  it.each([
    ['single', 'openFile', '/linkdir/shared.md'],
    ['window', 'openFile', '/alias.md'],
    ['tab', 'openFile', '/linkdir/shared.md'],
    ['single', 'openRecentFile', '/linkdir/shared.md'],
    ['tab', 'openRecentFile', '/alias.md'],
  ] as const)('in window mode "%s", %s of %s keeps the document shown with its edit', async (mode, how, other) => {
    state().setWindowMode(mode);
    serveLinks(host(), { '/linkdir': '/docs', '/alias.md': '/docs/shared.md' });
    host().put('/docs/shared.md', '# Shared\n');
    await openFile('/docs/shared.md');
    state().setMarkdown('# Shared\n\nmy edit\n');
    await openAgain[how](other);
    expect(state()).toMatchObject({ filePath: '/docs/shared.md', markdown: '# Shared\n\nmy edit\n', dirty: true, revision: 1 });
    expect(state().tabs).toHaveLength(1);
    expect(state().recentFiles).toEqual(['/docs/shared.md']);
    expect(host().messages).toEqual([]);
  });

  it('in tab mode the tab that holds the file is selected, with its edit', async () => {
    state().setWindowMode('tab');
    serveLinks(host(), { '/linkdir': '/docs' });
    host().put('/docs/shared.md', '# Shared\n');
    host().put('/docs/other.md', '# Other\n');
    await openFile('/docs/shared.md');
    state().setMarkdown('# Shared\n\nmy edit\n');
    await openFile('/docs/other.md');
    await openFile('/linkdir/shared.md');
    expect(state().tabs.map((tab) => tab.filePath)).toEqual(['/docs/shared.md', '/docs/other.md']);
    // Leaving the tab saved its edit.
    expect(state()).toMatchObject({ filePath: '/docs/shared.md', markdown: '# Shared\n\nmy edit\n' });
    expect(host().text('/docs/shared.md')).toBe('# Shared\n\nmy edit\n');
  });

  it('a file not on disk yet is known by its path text', async () => {
    serveLinks(host(), {});
    state().loadFile('/d/new.md', 'unsaved');
    await openFile('/d/./new.md');
    expect(state()).toMatchObject({ filePath: '/d/new.md', markdown: 'unsaved', revision: 1 });
  });
});

describe('openRecentFile', () => {
  it('a missing file leaves the list with the "File not found" warning', async () => {
    state().addRecentFile('/d/gone.md');
    await openRecentFile('/d/gone.md');
    expect(state().recentFiles).toEqual([]);
    expect(host().messages).toEqual([{ message: 'File not found:\n/d/gone.md', title: 'Quillora', kind: 'warning', buttons: 'Ok' }]);
  });

  it('a present file opens', async () => {
    host().put('/d/here.md', 'here');
    await openRecentFile('/d/here.md');
    expect(state().filePath).toBe('/d/here.md');
  });
});

describe('openFileDialog', () => {
  it('asks for one Markdown file and opens it; cancelling opens nothing', async () => {
    await openFileDialog();
    expect(state().revision).toBe(0);
    host().put('/d/x.md', 'x');
    host().dialogPath = '/d/x.md';
    await openFileDialog();
    expect(state().filePath).toBe('/d/x.md');
    expect(host().standIn.calls.find((c) => c.cmd === 'plugin:dialog|open')?.args).toEqual({
      multiple: false,
      directory: false,
      filters: [{ name: 'Markdown', extensions: ['md', 'markdown', 'txt'] }],
    });
  });
});
