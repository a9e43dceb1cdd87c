// Every example of the CommonMark test suite, a corpus nobody here wrote:
// parse, write back, parse again gives the same tree (apart from ids and the
// write-back's own normalisations), a second write-back gives the same text,
// and no text is lost on the way.
import { createRequire } from 'node:module';
import { describe, expect, it } from 'vitest';
import { markdownToMindTree } from './mind-tree';
import { shape } from './outline.test-support';
import type { MindNode } from './types';
import { mindTreeToMarkdown } from './write';

const { tests } = createRequire(import.meta.url)('commonmark-spec') as {
  tests: { markdown: string; number: number; section: string }[];
};

/** Examples whose tree the write-back changes by its own rules, with the reason. */
const CHANGED: Record<number, string> = {
  79: 'the first heading written is level 1 under a title root, so the next parse makes it the root',
  81: 'a setext heading of two lines is written as one "#" line, its second line becoming content',
  82: 'a setext heading of two lines is written as one "#" line, its second line becoming content',
  95: 'a setext heading of two lines is written as one "#" line, its second line becoming content',
};

/** The tree as the write-back leaves it: empty leaves gone. */
function withoutEmptyLeaves(root: MindNode): MindNode {
  const stack = [root];
  while (stack.length > 0) {
    const node = stack.pop()!;
    node.children = node.children.filter((c) => c.children.length > 0 || c.metadata?.content || c.topic.trim() !== '');
    stack.push(...node.children);
  }
  return root;
}

/** Non-space runs of a text, without list markers, "#" runs, underlines, task boxes and the escapes topics drop or the writer adds. */
function words(text: string): string[] {
  return text
    .replace(/\\([[\]()!\-+*>#`~<=_|:.])/g, '$1')
    .replace(/\[[ xX/?!-]\]/g, ' ')
    .split(/\s+/)
    .filter((w) => w !== '' && !/^(#+|[-=*+]+|\d+[.)])$/.test(w))
    .sort();
}

describe.each([2, 4])('the CommonMark examples with listIndent %d', (listIndent) => {
  it.each(tests.map((t) => [t.number, t.section, t.markdown] as const))('example %d (%s)', (number, _section, markdown) => {
    const first = markdownToMindTree(markdown).nodeData;
    const written = mindTreeToMarkdown(first, { listIndent });
    const again = markdownToMindTree(written).nodeData;
    expect(words(written)).toEqual(words(markdown));
    if (CHANGED[number]) {
      expect(shape(again)).not.toBe(shape(withoutEmptyLeaves(first)));
      return;
    }
    expect(shape(again)).toBe(shape(withoutEmptyLeaves(first)));
    expect(mindTreeToMarkdown(again, { listIndent })).toBe(written);
  });
});
