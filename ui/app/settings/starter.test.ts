import { beforeEach, describe, expect, it } from 'vitest';
import { startLocalization } from '../../i18n/runtime';
import { effectiveListIndent, starterDocument } from './starter';
import { useMemoryStorage } from './testStorage';

useMemoryStorage();

describe('effectiveListIndent', () => {
  it.each([
    [1, 2],
    [2, 2],
    [3.6, 4],
    [4, 4],
    [5, 5],
    [6, 5],
    [8, 5],
    [Number.NaN, 4],
  ])('a list indent of %d nests by %d', (indent, expected) => {
    expect(effectiveListIndent(indent)).toBe(expected);
  });
});

describe('starterDocument', () => {
  beforeEach(() => startLocalization('en-US'));

  it.each([
    [2, '  '],
    [4, '    '],
    [8, '     '],
  ])('with a list indent of %d indents the nested items by %j', (indent, pad) => {
    const lines = starterDocument(indent).split('\n');
    const nested = lines.filter((line) => /^\s+- /.test(line));
    expect(nested).toEqual([`${pad}- Rename, add, and drag nodes`, `${pad}- The markdown updates automatically`]);
    const parent = lines.indexOf(`${pad}- Rename, add, and drag nodes`) - 1;
    expect(lines[parent]).toMatch(/^- Press \*\*Alt\+Q\*\*/);
  });

  it('holds the six blocks in order, separated by one empty line, and ends with a line break', () => {
    const text = starterDocument(4);
    expect(text.endsWith('Headings and list items all become mindmap nodes.\n')).toBe(true);
    expect(text).not.toMatch(/\n\n\n/);
    expect(text).not.toContain('{pad}');
    const headings = text.split('\n').filter((line) => line.startsWith('#'));
    expect(headings).toEqual([
      '# Welcome to Quillora',
      '## Getting started',
      '## Tables from CSV',
      '## Diagrams with Mermaid',
      '## Note',
    ]);
    expect(text).toContain('```csv\nName,Role,Focus\nOrchard,Engineer,Compilers\nLantern,Researcher,Computation\nHarbor,Engineer,Languages\n```');
    expect(text).toContain('```mermaid\ngraph TD\n  A[Idea] --> B[Outline]\n  B --> C[Mindmap]\n  C --> D[Document]\n```');
    expect(text.split('\n').filter((line) => line.startsWith('- '))).toHaveLength(5);
  });
});
