import { describe, expect, it } from 'vitest';
import { appStore } from './appStore';
import { countNotifications, keyOfTopic, useFreshStore } from './testStore';

const { state, storage } = useFreshStore(() => ({ startWithExample: 'false' }));

describe('text and history', () => {
  it('pushes the previous body on each edit and keeps the last 100 snapshots', () => {
    for (let i = 1; i <= 101; i++) state().setMarkdown(`v${i}`);
    expect(state().undoStack).toHaveLength(100);
    expect(state().undoStack[0]).toBe('v1');
    expect(state().undoStack[99]).toBe('v100');
    expect(state()).toMatchObject({ markdown: 'v101', dirty: true });
  });

  it('caps redo at 100 too, and an edit after undo empties redo', () => {
    for (let i = 1; i <= 105; i++) state().setMarkdown(`v${i}`);
    for (let i = 0; i < 100; i++) state().undo();
    expect(state().markdown).toBe('v5');
    expect(state().redoStack).toHaveLength(100);
    state().undo();
    expect(state().undoStack).toHaveLength(0);
    expect(state().redoStack).toHaveLength(100);
    expect(state().redoStack[0]).toBe('v105');
    expect(state().redoStack[99]).toBe('v6');
    state().redo();
    expect(state().markdown).toBe('v6');
    state().setMarkdown('new');
    expect(state().redoStack).toEqual([]);
  });

  it('undo and redo move the body between the stacks and leave the document dirty', () => {
    state().setMarkdown('one');
    state().setMarkdown('two');
    state().markSaved('/a.md');
    state().undo();
    expect(state()).toMatchObject({ markdown: 'one', dirty: true, undoStack: [''], redoStack: ['two'] });
    state().redo();
    expect(state()).toMatchObject({ markdown: 'two', undoStack: ['', 'one'], redoStack: [] });
  });

  it.each([
    ['setMarkdown with the current text', () => state().setMarkdown(state().markdown)],
    ['undo with an empty stack', () => state().undo()],
    ['redo with an empty stack', () => state().redo()],
    ['setMode with the current mode', () => state().setMode('editor')],
    ['setFrontmatter with blank text over none', () => state().setFrontmatter('  \n')],
    ['setFoldedKeys with an equal set', () => state().setFoldedKeys(new Set())],
    ['markSaved with the same path when clean', () => state().markSaved(state().filePath as string)],
    ['setFoldMemory(false) while off', () => state().setFoldMemory(false)],
  ])('%s notifies nobody', (_, act) => {
    const notified = countNotifications();
    const before = state();
    act();
    expect(notified()).toBe(0);
    expect(state()).toBe(before);
  });
});

describe('saving', () => {
  it('markSaved takes the path and clears dirty, keeping the history', () => {
    state().setMarkdown('x');
    state().markSaved('/d/x.md');
    expect(state()).toMatchObject({ filePath: '/d/x.md', dirty: false, undoStack: [''] });
  });

  it('recordSave leaves the document dirty when it changed after the text was written', () => {
    state().setMarkdown('written');
    const { docId } = state();
    state().setMarkdown('typed meanwhile');
    state().recordSave(docId, '/d/a.md', { markdown: 'written', frontmatter: null });
    expect(state()).toMatchObject({ filePath: '/d/a.md', dirty: true });
    state().recordSave(docId, '/d/a.md', { markdown: 'typed meanwhile', frontmatter: null });
    expect(state().dirty).toBe(false);
  });

  it('recordSave for a document no longer open changes nothing', () => {
    const notified = countNotifications();
    state().recordSave(-1, '/d/a.md', { markdown: '', frontmatter: null });
    expect(notified()).toBe(0);
  });
});

describe('view, frontmatter and direction', () => {
  it('activates the map for good when it is shown or split', () => {
    state().setMode('mindmap');
    expect(state()).toMatchObject({ mode: 'mindmap', mindmapActivated: true });
    state().toggleMode();
    expect(state()).toMatchObject({ mode: 'editor', mindmapActivated: true });
  });

  it('split view is stored and activates the map', () => {
    state().toggleSplitView();
    expect(state()).toMatchObject({ splitView: true, mindmapActivated: true });
    expect(storage().getItem('quillora.splitView')).toBe('true');
    state().toggleSplitView();
    expect(storage().getItem('quillora.splitView')).toBe('false');
  });

  it('blank frontmatter becomes null once; text is kept untrimmed', () => {
    state().setFrontmatter(' title: x ');
    expect(state()).toMatchObject({ frontmatter: ' title: x ', dirty: true });
    state().markSaved('/a.md');
    state().setFrontmatter('   ');
    expect(state()).toMatchObject({ frontmatter: null, dirty: true });
  });

  it('setDocMindType moves the "mindmap_type" line last and fixes the direction', () => {
    state().setFrontmatter('mindmap_type: left\ntitle: x');
    state().setDocMindType('fishbone');
    expect(state()).toMatchObject({
      frontmatter: 'title: x\nmindmap_type: fishbone',
      docMindType: 'fishbone',
      mindDirection: 'fishbone',
      mindmapActivated: true,
      dirty: true,
    });
  });

  it('setDocMindType applies a repeated direction again: it notifies and marks the document changed', () => {
    state().setDocMindType('down');
    state().markSaved('/a.md');
    const notified = countNotifications();
    const cases = [
      { before: 'clean', dirty: false },
      { before: 'already dirty', dirty: true },
    ];
    for (const [index, { before, dirty }] of cases.entries()) {
      expect(state().dirty, before).toBe(dirty);
      state().setDocMindType('down');
      expect(notified(), before).toBe(index + 1);
      expect(state(), before).toMatchObject({
        frontmatter: 'mindmap_type: down',
        docMindType: 'down',
        mindDirection: 'down',
        dirty: true,
      });
    }
  });

  it('setDocMindFlora turns a legacy "flora" type into "side" and appends the flora line', () => {
    state().setFrontmatter('mindmap_type: flora');
    state().setDocMindFlora(true);
    expect(state().frontmatter?.split('\n').slice(-2)).toEqual(['mindmap_type: side', 'mindmap_flora: true']);
    expect(state().docMindType).toBeNull();
  });

  it("the direction setting does not override a document's own", () => {
    state().setDocMindType('radial');
    state().setMindDirection('down');
    expect(state()).toMatchObject({ mindDirectionDefault: 'down', mindDirection: 'radial' });
    expect(storage().getItem('quillora.mindDirection')).toBe('down');
    state().newDoc();
    expect(state().mindDirection).toBe('down');
  });
});

describe('folds', () => {
  const body = '# Root\n\n## A\n\n- child\n\n## Leaf\n';

  it('with fold memory on, folding writes an anchor and the "folded:" line without an undo step', () => {
    state().loadFile('/a.md', body);
    state().setFoldMemory(true);
    const before = state().undoStack;
    state().setFoldedKeys(new Set([keyOfTopic(body, 'A')]));
    expect(state().markdown).toMatch(/^## A \^[0-9a-z]{6}$/m);
    expect(state().frontmatter).toMatch(/^folded: \^[0-9a-z]{6}$/);
    expect(state().dirty).toBe(true);
    expect(state().undoStack).toBe(before);
  });

  it('with fold memory off, folding only changes the set', () => {
    state().loadFile('/a.md', body);
    state().setFoldedKeys(new Set([keyOfTopic(body, 'A')]));
    expect(state()).toMatchObject({ markdown: body, frontmatter: null, dirty: false });
    expect(state().foldedKeys.size).toBe(1);
  });

  it('turning fold memory on while nothing is folded folds what the file lists, unchanged', () => {
    const anchored = '# Root\n\n## A ^abc123\n\n- child\n';
    state().loadFile('/a.md', `---\nfolded: ^abc123\n---\n${anchored}`);
    state().setFoldMemory(true);
    expect([...state().foldedKeys]).toEqual([keyOfTopic(anchored, 'A ^abc123')]);
    expect(state().dirty).toBe(false);
    expect(storage().getItem('quillora.foldMemory')).toBe('true');
  });

  it('turning fold memory on writes the current folds into the document', () => {
    state().loadFile('/a.md', body);
    state().setFoldedKeys(new Set([keyOfTopic(body, 'A')]));
    state().setFoldMemory(true);
    expect(state().frontmatter).toMatch(/^folded: \^[0-9a-z]{6}$/);
    expect(state().dirty).toBe(true);
  });

  it('a copy of the given set is kept, so the caller cannot change it afterwards', () => {
    const keys = new Set(['x']);
    state().setFoldedKeys(keys);
    keys.add('y');
    expect([...appStore.getState().foldedKeys]).toEqual(['x']);
  });
});
