import { describe, expect, it } from 'vitest';
import { firstHeadingTitle, headingForEmptyFile, pathForHeading } from './headings';

describe('firstHeadingTitle', () => {
  it.each([
    ['# Q3 **Plan**: notes?\n', 'Q3 Plan notes'],
    ['intro\n## Second\n# First one\n# Later', 'First one'],
    ['#\tTabbed   title\t \n', 'Tabbed title'],
    ['# Ends with dots...', 'Ends with dots'],
    ['# `code` and __bold__ and *em* and _u_ and ~~gone~~', 'code and bold and em and u and gone'],
    ['# See [the docs](https://x.org/a) now', 'See the docs now'],
    ['# a/b\\c:d*e?f"g<h>i|j', 'abcdefghij'],
    ['```\n# inside a fence\n```', 'inside a fence'],
    ['# 日本語の見出し', '日本語の見出し'],
  ])('%j → %s', (body, expected) => {
    expect(firstHeadingTitle(body)).toBe(expected);
  });

  it.each([
    ['no heading at all'],
    ['## Only level two\n### three'],
    ['#NoSpace'],
    ['# ///:::'],
    ['# ...'],
    ['#    \n'],
    [''],
  ])('%j → null', (body) => {
    expect(firstHeadingTitle(body)).toBeNull();
  });
});

describe('pathForHeading', () => {
  it.each([
    ['/home/u/notes.md', '# Q3 **Plan**: notes?', '/home/u/Q3 Plan notes.md'],
    ['/home/u/notes.txt', '# Plan', '/home/u/Plan.txt'],
    ['/home/u/README', '# Plan', '/home/u/Plan.md'],
    ['/home/u/.hidden', '# Plan', '/home/u/Plan.md'],
    ['C:\\docs\\a.markdown', '# Plan', 'C:\\docs\\Plan.markdown'],
    ['a.md', '# Plan', 'Plan.md'],
  ])('%s with %j → %s', (path, body, expected) => {
    expect(pathForHeading(path, body)).toBe(expected);
  });

  it('gives null without a usable heading', () => {
    expect(pathForHeading('/a/b.md', '## no')).toBeNull();
  });
});

describe('headingForEmptyFile', () => {
  it.each([
    ['/p/Plan.md', '', '# Plan\n'],
    ['/p/Plan.MD', ' \n\t', '# Plan\n'],
    ['/p/Weekly notes.txt', '', '# Weekly notes\n'],
    ['/p/Plan.md', 'text', 'text'],
    ['/p/.md', '', ''],
    ['/p/ .md', '  ', '  '],
  ])('%s with %j → %j', (path, text, expected) => {
    expect(headingForEmptyFile(path, text)).toBe(expected);
  });
});
