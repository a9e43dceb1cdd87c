import { EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import {
  applyLinkDraft,
  linkDraftAt,
  linkDraftMarkup,
  linkDraftRangeField,
  looksLikeLinkTarget,
  relativeToDocumentFolder,
  removeLinkDraft,
  trackLinkDraftRange,
  type LinkEdit,
} from './linkDraft';
import { stateWith, viewOf } from './testState';

const viewWith = (doc: string) => viewOf(stateWith(doc, [0], [linkDraftRangeField]));
const draftOf = (doc: string, pos = 1) => linkDraftAt(viewWith(doc), pos);
const fields = ({ kind, text, url, width, height, title, from, to }: LinkEdit) => ({ kind, text, url, width, height, title, from, to });

describe('linkDraftAt', () => {
  it.each([
    ['a link', 'x [a](b) y', 3, { kind: 'link', text: 'a', url: 'b', width: '', height: '', title: '', from: 2, to: 8 }],
    ['looking back from its end', '[a](b)', 6, { kind: 'link', text: 'a', url: 'b', from: 0, to: 6 }],
    ['a target in angle brackets', '[a](<my file.md>)', 1, { url: 'my file.md', title: '' }],
    ['a title with escaped quotes', '[a](http://x "say \\"hi\\"")', 1, { url: 'http://x', title: 'say "hi"' }],
    ['a single-quoted title', "[a](u 't')", 1, { url: 'u', title: 't' }],
    ['an image with a size', '![Logo|120x80](x.png)', 1, { kind: 'image', text: 'Logo', url: 'x.png', width: '120', height: '80' }],
    ['an image of a size alone', '![200](x.png)', 1, { kind: 'image', text: '', width: '200', height: '' }],
    ['a file link with spaces', '[doc](my notes/a b.md)', 1, { url: 'my notes/a b.md' }],
  ])('%s', (_name, doc, pos, expected) => {
    expect(fields(draftOf(doc, pos)!)).toMatchObject(expected);
  });

  it.each([
    ['plain text', 'just words'],
    ['a reference link', '[a][r]\n\n[r]: http://x'],
    ['an autolink', '<http://x.org>'],
  ])('gives nothing for %s', (_name, doc) => {
    expect(draftOf(doc)).toBeNull();
  });
});

describe('linkDraftMarkup', () => {
  const draft = (over: Partial<LinkEdit>): LinkEdit =>
    ({ kind: 'link', text: '', url: '', width: '', height: '', title: '', from: 0, to: 0, editing: false, view: null, ...over }) as unknown as LinkEdit;

  it.each([
    ['a link', { text: ' a ', url: ' http://x ' }, '[a](http://x)'],
    ['a link without text takes its URL', { url: 'www.x.org' }, '[www.x.org](www.x.org)'],
    ['a link without text or URL', {}, '[link]()'],
    ['a title, quotes escaped', { text: 'a', url: 'u', title: 'say "hi"' }, '[a](u "say \\"hi\\"")'],
    ['a spaced target with a title', { text: 'a', url: 'my file.md', title: 't' }, '[a](<my file.md> "t")'],
    ['a spaced file name in the document folder', { text: 'a', url: 'my file.md' }, '[a](<my file.md>)'],
    ['a spaced path in angle brackets', { text: 'a', url: 'my notes/a b.md' }, '[a](<my notes/a b.md>)'],
    ['a spaced Windows path in angle brackets', { text: 'a', url: 'C:\\my notes\\a.md' }, '[a](<C:\\my notes\\a.md>)'],
    ['an image with a width', { kind: 'image', text: 'Logo', url: 'x.png', width: '120' }, '![Logo|120](x.png)'],
    ['an image with both sizes', { kind: 'image', text: 'Logo', url: 'x.png', width: '120', height: '80' }, '![Logo|120x80](x.png)'],
    ['a height without a width is dropped', { kind: 'image', text: 'L', url: 'x.png', height: '80' }, '![L](x.png)'],
    ['image spaces become %20', { kind: 'image', text: 'p', url: 'my pics/a b.png' }, '![p](my%20pics/a%20b.png)'],
  ] as [string, Partial<LinkEdit>, string][])('%s', (_name, over, markup) => {
    expect(linkDraftMarkup(draft(over))).toBe(markup);
  });

  it.each([
    '[a](b)',
    '[a](http://x "t")',
    '[a](u "say \\"hi\\"")',
    '![Logo|120](x.png)',
    '![Logo|120x80](a%20b.png "cap")',
    '![](x.png)',
    '[doc](<my notes/a b.md>)',
    '[a](<my file.md>)',
  ])('reads %s back unchanged', (doc) => {
    expect(linkDraftMarkup(draftOf(doc)!)).toBe(doc);
  });

  it('reads back a spaced target that it wrote', () => {
    const written = linkDraftMarkup(draft({ text: 'a', url: 'my file.md' }));
    expect(draftOf(written)).toMatchObject({ text: 'a', url: 'my file.md' });
  });
});

describe('looksLikeLinkTarget', () => {
  it.each([
    ['https://x.org', true],
    ['mailto:a@b', true],
    ['www.x', true],
    ['#part', true],
    ['C:\\x', true],
    ['./a.md', true],
    ['../a.md', true],
    ['/abs', true],
    ['plain', false],
    ['https://x.org and more', false],
    ['', false],
  ])('%j → %s', (text, expected) => {
    expect(looksLikeLinkTarget(text)).toBe(expected);
  });
});

describe('relativeToDocumentFolder', () => {
  it.each([
    ['inside the folder', '/notes/assets/x.png', '/notes/a.md', 'assets/x.png'],
    ['another folder', '/other/x.png', '/notes/a.md', '/other/x.png'],
    ['a folder whose name only starts alike', '/notes2/x.png', '/notes/a.md', '/notes2/x.png'],
    ['a folder differing in case', '/notes/x.png', '/Notes/a.md', '/notes/x.png'],
    ['Windows separators become slashes', 'C:\\docs\\img\\x.png', 'C:\\docs\\a.md', 'img/x.png'],
    ['an untitled document', '/notes/x.png', null, '/notes/x.png'],
    ['a document at the root', '/x.png', '/a.md', '/x.png'],
  ])('%s', (_name, path, documentPath, expected) => {
    expect(relativeToDocumentFolder(path, documentPath)).toBe(expected);
  });
});

describe('applying and removing a draft', () => {
  const open = (doc: string, pos: number) => {
    const view = viewWith(doc);
    const draft = linkDraftAt(view, pos)!;
    view.dispatch({ effects: trackLinkDraftRange.of({ from: draft.from, to: draft.to }) });
    return { view, draft };
  };

  it('writes the edited link in place of its range, cursor after it', () => {
    const { view, draft } = open('see [a](b) now', 5);
    applyLinkDraft({ ...draft, text: 'new', url: 'http://n' });
    expect(view.state.doc.toString()).toBe('see [new](http://n) now');
    expect(view.state.selection.main.head).toBe('see [new](http://n)'.length);
    expect(view.focused).toBe(1);
  });

  it.each([
    ['text inserted before the link', { from: 0, insert: 'NEW ' }, 'NEW see [x](y) now'],
    ['text deleted before the link', { from: 0, to: 4 }, '[x](y) now'],
    ['text inserted after the link', { from: 14, insert: '!' }, 'see [x](y) now!'],
  ])('follows an outside change under the open dialog: %s', (_name, change, expected) => {
    const { view, draft } = open('see [a](b) now', 5);
    view.dispatch({ changes: change });
    applyLinkDraft({ ...draft, text: 'x', url: 'y' });
    expect(view.state.doc.toString()).toBe(expected);
  });

  it('clamps the range to a text that became shorter, where nothing follows it', () => {
    const view = viewOf(EditorState.create({ doc: 'abcdef' }));
    const draft = { kind: 'link', text: 't', url: 'u', width: '', height: '', title: '', from: 4, to: 9, editing: false, view } as LinkEdit;
    applyLinkDraft(draft);
    expect(view.state.doc.toString()).toBe('abcd[t](u)');
  });

  it('does nothing with a blank URL', () => {
    const { view, draft } = open('[a](b)', 1);
    applyLinkDraft({ ...draft, url: '  ' });
    expect(view.state.doc.toString()).toBe('[a](b)');
  });

  it.each([
    ['a link by its text field', 'x [a](b) y', 3, 'new', 'x new y'],
    ['an image entirely', 'x ![a](b.png) y', 3, 'ignored', 'x  y'],
  ])('removes %s', (_name, doc, pos, text, expected) => {
    const { view, draft } = open(doc, pos);
    removeLinkDraft({ ...draft, text });
    expect(view.state.doc.toString()).toBe(expected);
  });
});
