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
    ['a valid text goes to the store', 'title: B', 'title: B', true],
    ['a blank text removes the block', '  ', null, true],
    ['a fence line leaves the store unchanged and shows the frame', 'title: B\n---\nx: 1', 'title: A', false],
  ])('%s', (_name, typed, stored, valid) => {
    state().setFrontmatter('title: A');
    expect(propertiesEdit(typed)).toBe(valid);
    expect(state().frontmatter).toBe(stored);
  });
});
