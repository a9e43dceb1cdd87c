import { describe, expect, it } from 'vitest';
import { countNotifications, useFreshStore } from './testStore';

const { state } = useFreshStore(() => ({ windowMode: 'tab', startWithExample: 'true' }));

const ids = (): string[] => state().tabs.map((tab) => tab.id);

describe('the first document', () => {
  it('is the starter document in tab-1 at revision 0', () => {
    expect(state()).toMatchObject({ activeTabId: 'tab-1', revision: 0, filePath: null, dirty: false, mode: 'editor' });
    expect(state().markdown.length).toBeGreaterThan(100);
    expect(ids()).toEqual(['tab-1']);
  });
});

describe('in tab mode', () => {
  it('opening a file over the untouched starter document replaces its tab in place', () => {
    state().openInTab('/d/a.md', '# A\n');
    expect(ids()).toEqual(['tab-1']);
    expect(state()).toMatchObject({ activeTabId: 'tab-1', filePath: '/d/a.md', markdown: '# A\n', revision: 1 });
    expect(state().tabs[0]).toMatchObject({ filePath: '/d/a.md' });
  });

  it('opening the same path again changes nothing; a path held by a background tab selects it unread', () => {
    state().openInTab('/d/a.md', '# A\n');
    state().setMarkdown('# A changed\n');
    state().openInTab('/d/b.md', '# B\n');
    const notified = countNotifications();
    state().openInTab('/d/b.md', 'other text');
    expect(notified()).toBe(0);
    state().openInTab('/d/a.md', 'ignored');
    expect(state()).toMatchObject({ activeTabId: 'tab-1', markdown: '# A changed\n', dirty: true, revision: 3 });
    expect(ids()).toEqual(['tab-1', 'tab-2']);
  });

  it('importDoc always adds a tab, dirty and untitled, even over an untouched document', () => {
    state().importDoc('# Imported\r\n');
    expect(ids()).toEqual(['tab-1', 'tab-2']);
    expect(state()).toMatchObject({ activeTabId: 'tab-2', filePath: null, dirty: true, markdown: '# Imported\n' });
  });

  it('switching away and back restores every field of each tab', () => {
    state().openInTab('/d/a.md', '---\nmindmap_type: radial\n---\n# A\n');
    state().setMarkdown('# A2\n');
    state().setMode('mindmap');
    state().setFoldedKeys(new Set(['k']));
    const a = { ...state() };
    state().newDoc();
    expect(state()).toMatchObject({ activeTabId: 'tab-2', markdown: '# Untitled\n', mindDirection: 'side', mode: 'editor' });
    state().selectTab('tab-1');
    for (const field of ['markdown', 'filePath', 'dirty', 'frontmatter', 'mode', 'docMindType', 'mindDirection', 'foldedKeys', 'undoStack', 'redoStack', 'docId'] as const) {
      expect(state()[field]).toBe(a[field]);
    }
    expect(state().revision).toBe(a.revision + 2);
  });

  it.each([['the active tab', 'tab-1'], ['a missing tab', 'tab-9']])('selectTab with %s changes nothing', (_, id) => {
    const notified = countNotifications();
    state().selectTab(id);
    expect(notified()).toBe(0);
  });

  it.each([
    ['the active middle tab', 'tab-2', 'tab-2', ['tab-1', 'tab-3'], 'tab-3', 1],
    ['the active last tab', 'tab-3', 'tab-3', ['tab-1', 'tab-2'], 'tab-2', 1],
    ['a background tab', 'tab-1', 'tab-2', ['tab-1', 'tab-3'], 'tab-1', 0],
    ['a missing tab', 'tab-2', 'tab-7', ['tab-1', 'tab-2', 'tab-3'], 'tab-2', 0],
  ])('closing %s', (_, active, closed, remaining, nowActive, revisionStep) => {
    state().openInTab('/d/1.md', '1');
    state().openInTab('/d/2.md', '2');
    state().openInTab('/d/3.md', '3');
    state().selectTab(active);
    const { revision } = state();
    state().closeTab(closed);
    expect(ids()).toEqual(remaining);
    expect(state().activeTabId).toBe(nowActive);
    expect(state().filePath).toBe(`/d/${nowActive.slice(4)}.md`);
    expect(state().revision).toBe(revision + revisionStep);
  });

  it('closing the only tab leaves one untitled tab with the same id; later ids keep counting', () => {
    state().newDoc();
    state().closeTab('tab-1');
    state().setMarkdown('edited');
    state().setMode('mindmap');
    state().closeTab('tab-2');
    expect(ids()).toEqual(['tab-2']);
    expect(state()).toMatchObject({ markdown: '# Untitled\n', mode: 'editor', dirty: false, undoStack: [], filePath: null });
    state().newDoc();
    expect(ids()).toEqual(['tab-2', 'tab-3']);
  });

  it('closing a background tab keeps the active document as it is, refreshing its entry', () => {
    state().openInTab('/d/1.md', '1');
    state().openInTab('/d/2.md', '2');
    state().setMarkdown('2 edited');
    state().closeTab('tab-1');
    expect(state().tabs[0]).toMatchObject({ id: 'tab-2', markdown: '2 edited', dirty: true });
  });
});

describe('outside tab mode', () => {
  it.each(['single', 'window'] as const)('in %s mode newDoc replaces a dirty document in place', (windowMode) => {
    state().setWindowMode(windowMode);
    state().setMarkdown('unsaved');
    state().newDoc();
    expect(ids()).toEqual(['tab-1']);
    expect(state()).toMatchObject({ markdown: '# Untitled\n', dirty: false, revision: 1 });
  });

  it('after a switch from tab mode, newDoc replaces in place and the other tabs wait', () => {
    state().openInTab('/d/1.md', '1');
    state().newDoc();
    state().setWindowMode('single');
    state().newDoc();
    state().loadFile('/d/x.md', 'x');
    expect(ids()).toEqual(['tab-1', 'tab-2']);
    expect(state()).toMatchObject({ activeTabId: 'tab-2', filePath: '/d/x.md', revision: 4 });
  });

  it('newDocWithType opens a clean map document with its direction in the frontmatter', () => {
    state().newDocWithType('fishbone');
    expect(state()).toMatchObject({
      frontmatter: 'mindmap_type: fishbone',
      mode: 'mindmap',
      mindmapActivated: true,
      docMindType: 'fishbone',
      mindDirection: 'fishbone',
      dirty: false,
    });
  });
});

describe('reloadDocument', () => {
  it('gives a background tab its file text, clean, leaving the shown document and the revision alone', () => {
    state().openInTab('/d/a.md', '# A\n');
    const docA = state().docId;
    state().openInTab('/d/b.md', '# B\n');
    const revision = state().revision;
    state().reloadDocument(docA, '---\nmindmap_type: down\n---\n\n# A\r\nmore\r\n');
    expect(state()).toMatchObject({ filePath: '/d/b.md', markdown: '# B\n', revision });
    expect(state().tabs.find((tab) => tab.docId === docA)).toMatchObject({
      markdown: '\n# A\nmore\n',
      frontmatter: 'mindmap_type: down',
      docMindType: 'down',
      fileEol: '\r\n',
      dirty: false,
      undoStack: ['# A\n'],
    });
    state().reloadDocument(-1, 'x');
    expect(state().tabs).toHaveLength(2);
  });
});
