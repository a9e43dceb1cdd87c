import { describe, expect, it } from 'vitest';
import { useFreshStore } from '../app/store/testStore';
import { frontmatterKeepsWhole, propertyCount } from './properties';
import { propertiesEdit } from './PropertiesPanel';

describe('the Properties text', () => {
  it.each([
    ['simple properties', 'title: A\ntags: [x]', true],
    ['blank text', ' \n ', true],
    ['a trailing empty line', 'title: A\n', true],
    ['a fence line', 'title: A\n---\nbody: spill', false],
    ['a fence line with trailing spaces', 'a: 1\n---  \nb: 2', false],
    ['a fence as the last line', 'a: 1\n---', false],
    ['dashes inside a line', 'rule: ---', true],
    ['four dashes', 'a: 1\n----\nb: 2', true],
  ])('%s: kept whole %s', (_name, text, whole) => {
    expect(frontmatterKeepsWhole(text)).toBe(whole);
  });

  it.each([
    ['title: A\ntags: [x]', 2],
    ['# note: skipped\n  indented: no\nplain line\nkey:', 1],
    ['', 0],
  ])('%j counts %i properties', (text, count) => {
    expect(propertyCount(text)).toBe(count);
  });
});

describe('an edit of the Properties text', () => {
  const { state } = useFreshStore();

  it.each([
    ['a valid text goes to the store', 'title: B', 'title: B', null, true],
    ['a blank text removes the block', '  ', null, null, true],
    ['a fence line is held apart, the saved block unchanged', 'title: B\n---\nx: 1', 'title: A', 'title: B\n---\nx: 1', false],
  ])('%s', (_name, typed, stored, held, valid) => {
    state().setFrontmatter('title: A');
    expect(propertiesEdit(typed)).toBe(valid);
    expect(state().frontmatter).toBe(stored);
    expect(state().heldFrontmatter).toBe(held);
    expect(state().dirty).toBe(true);
  });

  it('keeps a refused text changed through saves, until a text the file keeps replaces it', () => {
    const save = () => state().recordSave(state().docId, '/notes/a.md', { markdown: state().markdown, frontmatter: state().frontmatter });
    state().setWindowMode('tab');
    state().setFrontmatter('title: A');
    save();
    expect(state().dirty).toBe(false);

    propertiesEdit('title: A\n---');
    expect(state().dirty).toBe(true);
    save();
    expect(state().dirty).toBe(true);
    state().newDoc();
    state().selectTab(state().tabs[0]!.id);
    expect(state().heldFrontmatter).toBe('title: A\n---');

    propertiesEdit('title: A');
    expect(state().heldFrontmatter).toBeNull();
    save();
    expect(state().dirty).toBe(false);
  });
});
