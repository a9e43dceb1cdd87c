import { describe, expect, it } from 'vitest';
import { docFromText, docMindTypeOf, writeFoldAnchors } from './documents';
import { keyOfTopic } from './testStore';

describe('docFromText', () => {
  it('notes CRLF, normalises the body and splits the frontmatter', () => {
    const doc = docFromText('/d/a.md', '---\r\ntitle: A\r\n---\r\n\r\n# A\r\nline\rnext\r\n', 'editor', false);
    expect(doc).toMatchObject({
      fileEol: '\r\n',
      frontmatter: 'title: A',
      markdown: '\n# A\nline\nnext\n',
      filePath: '/d/a.md',
      dirty: false,
      mode: 'editor',
      mindmapActivated: false,
      docMindType: null,
    });
    expect(doc.undoStack).toEqual([]);
    expect(doc.redoStack).toEqual([]);
    expect(doc.markdown).not.toContain('\r');
  });

  it.each([
    ['mindmap-plugin: basic', 'editor', { mode: 'mindmap', mindmapActivated: true, docMindType: null }],
    ['mindmap_type: down', 'editor', { mode: 'editor', mindmapActivated: false, docMindType: 'down' }],
    ['mindmap-type: "Radial"', 'mindmap', { mode: 'mindmap', mindmapActivated: false, docMindType: 'radial' }],
    ['mindmap_type: flora', 'editor', { docMindType: 'side' }],
    ['mindmap_type: sideways', 'editor', { docMindType: null }],
  ] as const)('frontmatter %j in start mode %s', (frontmatter, startMode, expected) => {
    const doc = docFromText('/a.md', `---\n${frontmatter}\n---\n# T\n`, startMode, false);
    expect(doc).toMatchObject(expected);
  });

  it('keeps a file without line breaks or frontmatter as it is, with "\\n" as its line break', () => {
    const doc = docFromText('/a.md', 'plain', 'editor', false);
    expect(doc).toMatchObject({ markdown: 'plain', fileEol: '\n', frontmatter: null });
  });

  it('reads the folded anchors only while fold memory is on', () => {
    const body = '# Root\n\n## A ^abc123\n\n- child\n\n## B\n\n- other\n';
    const text = `---\nfolded: ^abc123\n---\n${body}`;
    expect(docFromText('/a.md', text, 'editor', false).foldedKeys.size).toBe(0);
    const folded = docFromText('/a.md', text, 'editor', true).foldedKeys;
    expect([...folded]).toEqual([keyOfTopic(body, 'A ^abc123')]);
  });

  it('gives every document a new identity', () => {
    const a = docFromText('/a.md', 'x', 'editor', false);
    const b = docFromText('/a.md', 'x', 'editor', false);
    expect(a.docId).not.toBe(b.docId);
  });
});

describe('docMindTypeOf', () => {
  it.each([
    [null, null],
    ['mindmap_type: fishbone', 'fishbone'],
    ["mindmap_type: 'LEFT'", 'left'],
    ['mindmap_type: flora', 'side'],
    ['mindmap_type:', null],
    ['mindmap_type: tree', null],
  ])('%j → %j', (frontmatter, expected) => {
    expect(docMindTypeOf(frontmatter)).toBe(expected);
  });
});

describe('writeFoldAnchors', () => {
  const body = '# Root\n\n## A\n\n- child\n\n## Leaf\n';
  const doc = docFromText('/a.md', body, 'editor', false);

  it('anchors a folded node with children and lists it in the frontmatter', () => {
    const changes = writeFoldAnchors(doc, new Set([keyOfTopic(body, 'A')]));
    expect(changes.dirty).toBe(true);
    const match = /^## A \^([0-9a-z]{6})$/m.exec(changes.markdown ?? '');
    expect(match).not.toBeNull();
    expect(changes.frontmatter).toBe(`folded: ^${match![1]}`);
  });

  it('adds no anchor to a leaf and changes nothing when there is nothing to write', () => {
    expect(writeFoldAnchors(doc, new Set([keyOfTopic(body, 'Leaf')]))).toEqual({});
    expect(writeFoldAnchors(doc, new Set())).toEqual({});
  });

  it('removes a "folded:" line that lists nothing any more, leaving the body', () => {
    const stale = { ...doc, frontmatter: 'title: x\nfolded: ^gone00' };
    expect(writeFoldAnchors(stale, new Set())).toEqual({ frontmatter: 'title: x', dirty: true });
  });
});
