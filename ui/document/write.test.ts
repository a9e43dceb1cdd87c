import { describe, expect, it } from 'vitest';
import { markdownToMindTree } from './mind-tree';
import { shape } from './outline.test-support';
import type { MindNode, NodeMetadata } from './types';
import { engine } from './engine';
import { inferNodeMetadata, mindTreeToMarkdown, WriteBackError } from './write';

let live = 0;
/** A node as a view makes it: no metadata. */
const fresh = (topic: string, children: MindNode[] = []): MindNode => ({ topic, id: `live-${live++}`, children });
const node = (topic: string, metadata: NodeMetadata, children: MindNode[] = []): MindNode => ({ topic, id: `n${live++}`, children, metadata });
const heading = (topic: string, level: number, children: MindNode[] = []) => node(topic, { kind: 'heading', level, content: '' }, children);
const item = (topic: string, children: MindNode[] = []) => node(topic, { kind: 'list', level: 0, content: '' }, children);
const root = (topic: string, level: number, children: MindNode[] = []) => node(topic, { kind: 'root', level, content: '' }, children);

// Deep trees take a second or more: a guard against a hang on a loaded machine, not a speed goal.
const DEEP_TIMEOUT = 60_000;

const rewrite = (body: string, listIndent?: number) => mindTreeToMarkdown(markdownToMindTree(body).nodeData, { listIndent });

describe('mindTreeToMarkdown', () => {
  it.each([
    ['a title root alone', root('T', 0), '\n'],
    ['a level-1 root is written first', root('R', 1, [item('a')]), '# R\n\n- a\n'],
    ['a title root never reaches the text', root('T', 0, [heading('H', 2)]), '## H\n'],
    ['a heading of 6 under 6 stays 6', root('R', 1, [heading('A', 6, [heading('B', 6)])]), '# R\n\n###### A\n\n###### B\n'],
    ['empty leaves go, blank topics with children stay', root('R', 1, [item(''), item(' ', [item('k')]), item('e')]), '# R\n\n-  \n  - k\n- e\n'],
    ['a list after a heading gets an empty line', root('R', 1, [heading('H', 2), item('a'), item('b')]), '# R\n\n## H\n\n- a\n- b\n'],
    ['a heading under a list item starts a line', root('R', 1, [item('a', [heading('H', 3)])]), '# R\n\n- a\n### H\n'],
  ])('%s', (_name, tree, text) => {
    expect(mindTreeToMarkdown(tree)).toBe(text);
  });

  it('writes a done item with its nested item', () => {
    const done = item('a', [item('b')]);
    done.metadata!.task = 'done';
    expect(mindTreeToMarkdown(root('T', 0, [done]))).toBe('- [x] a\n  - b\n');
  });

  it.each([
    ['child of a level-2 heading', root('R', 1, [heading('H', 2, [fresh('new')])]), '### new', { kind: 'heading', level: 3, content: '' }],
    ['child of a level-3 heading', root('R', 1, [heading('H', 3, [fresh('new')])]), '- new', { kind: 'list', level: 0, content: '' }],
    ['child beside list items', root('R', 1, [heading('H', 2, [item('a'), fresh('new')])]), '- new', { kind: 'list', level: 0, content: '' }],
    ['child of an item', root('R', 1, [item('a', [fresh('new')])]), '  - new', { kind: 'list', level: 0, content: '' }],
    ['child of a title root', root('T', 0, [fresh('new')]), '# new', { kind: 'heading', level: 1, content: '' }],
  ])('infers a new %s and stores it on the node', (_name, tree, line, metadata) => {
    const added = findTopic(tree, 'new')!;
    expect(mindTreeToMarkdown(tree).split('\n')).toContain(line);
    expect(added.metadata).toEqual(metadata);
  });

  it('makes a root without metadata a level-1 heading', () => {
    const top = fresh('top', [fresh('sub')]);
    expect(mindTreeToMarkdown(top)).toBe('# top\n\n## sub\n');
    expect(top.metadata).toEqual({ kind: 'root', level: 1, content: '' });
  });

  it('stores corrected levels and fills missing fields in place', () => {
    const again = heading('Again', 1);
    const partial: MindNode = { topic: 'p', id: 'x', children: [], metadata: { kind: 'heading' } as NodeMetadata };
    const tree = root('R', 1, [again, partial]);
    expect(mindTreeToMarkdown(tree, { maxHeadingLevel: 9 })).toBe('# R\n\n## Again\n\n## p\n');
    expect(again.metadata!.level).toBe(2);
    expect(partial.metadata).toEqual({ kind: 'heading', level: 2, content: '' });
  });

  it('infers without correcting when asked only to infer', () => {
    const added = fresh('new');
    const again = heading('Again', 1, [added]);
    inferNodeMetadata(root('R', 1, [again]), 3);
    expect(again.metadata!.level).toBe(1);
    expect(added.metadata).toEqual({ kind: 'heading', level: 2, content: '' });
  });

  it.each([
    [1, 2],
    [2, 2],
    [4, 4],
    [5, 5],
    [8, 5],
    [Number.NaN, 2],
  ])('nests with listIndent %d as %d spaces', (setting, used) => {
    const pad = ' '.repeat(used);
    expect(mindTreeToMarkdown(root('T', 0, [item('a', [item('b', [item('c')])])]), { listIndent: setting })).toBe(
      `- a\n${pad}- b\n${pad}${pad}- c\n`,
    );
  });

  it('keeps blank-line runs inside content and writes joins with one empty line', () => {
    const code = heading('H', 2);
    code.metadata!.content = '```\na\n\n\n\nb\n```';
    expect(mindTreeToMarkdown(root('R', 1, [code]))).toBe('# R\n\n## H\n\n```\na\n\n\n\nb\n```\n');
  });

  it('writes topics and content exactly, lone surrogates included', () => {
    const tree = root('R\uD800', 1, [item('x\uDC00\u0000y')]);
    tree.metadata!.content = 'para \uD83D';
    expect(mindTreeToMarkdown(tree)).toBe('# R\uD800\n\npara \uD83D\n\n- x\uDC00\u0000y\n');
  });

  it('writes a tree nested ten thousand levels deep', () => {
    let deepest = item('x');
    const top = deepest;
    for (let i = 0; i < 10000; i++) deepest = item(' ', [deepest]);
    const text = mindTreeToMarkdown(root('T', 0, [deepest]), { listIndent: 2 });
    expect(text.endsWith(`${' '.repeat(20000)}- x\n`)).toBe(true);
    expect(top.metadata!.kind).toBe('list');
  }, DEEP_TIMEOUT);
});

describe('write-back round trip', () => {
  it.each([
    ['item paragraph content gets an empty line', '- a\n\n  second\n- b\n', 2],
    ['item code content follows directly', '- a\n    ```\n    x\n    ```\n    - b\n', 4],
    ['a blank topic with code content', '-  \n  ```\n  x\n  ```\n', 2],
    ['setext-looking content stays apart', '- a\n\n  b\n  ---\n', 2],
    ['indented code content keeps four columns', '- a\n\n         code\n', 5],
    ['a document opening with indented code', '    code\n\n# H\n', 2],
    ['the program\'s own syntax', '# R [[#^a1|label]]\n\n==mark== ![[file name.png]] [x][ref]\n\n[ref]: /u\n', 2],
  ])('%s writes itself back', (_name, text, indent) => {
    expect(rewrite(text, indent)).toBe(text);
  });

  it.each([
    ['markers and numbers', '* a\n+ b\n\n\n1. c\n   * [X] d\n', '- a\n- b\n- c\n  - [x] d\n'],
    ['section content moves before children', 'para\n\n- a\n\nafter\n\n## H\n', 'para\n\nafter\n\n- a\n\n## H\n'],
    ['a second level-1 heading becomes level 2', '# A\n# B\n', '# A\n\n## B\n'],
    ['content before the topic moves after it', '- ```\n  x\n  ```\n  topic\n', '- topic\n  ```\n  x\n  ```\n'],
    ['a U+FEFF that would open the text as a reference', '- f\n\n\uFEFF- \uFEFF- y\n', '&#xFEFF;- \uFEFF- y\n\n- f\n'],
  ])('normalises %s', (_name, text, expected) => {
    expect(rewrite(text)).toBe(expected);
    expect(shape(markdownToMindTree(expected).nodeData)).toBe(shape(markdownToMindTree(rewrite(expected)).nodeData));
  });
});

describe('a topic renamed to text that reads as block syntax', () => {
  // The map holds what was typed; the text must give it back as the same node.
  it.each([
    ['a dash', '- dash'],
    ['a number', '1. num'],
    ['a quote', '> quote'],
    ['a fence', '```'],
    ['a rule', '---'],
    ['an HTML comment', '<!-- c -->'],
    ['a link definition', '[x]: http://y'],
    ['an item on its second line', 'a\n* b'],
  ])('%s parses back to the same topic', (_name, topic) => {
    const tree = root('R', 1, [heading('A', 2, [item(topic), item('next')])]);
    const expected = shape(tree);
    const text = mindTreeToMarkdown(tree);
    expect(shape(markdownToMindTree(text).nodeData)).toBe(expected);
    expect(rewrite(text)).toBe(text);
  });

  it('an empty line in a topic is left out, so the rest stays in the topic', () => {
    const text = mindTreeToMarkdown(root('R', 1, [item('a\n\nb')]));
    expect(text).toBe('# R\n\n- a\nb\n');
    expect(markdownToMindTree(text).nodeData.children.map((child) => child.topic)).toEqual(['a\nb']);
  });
});

describe('write-back that cannot be made', () => {
  // Each level indents its line by two more spaces: 12,000 levels of "- "
  // (24 KB) would write about 137 MiB, just past the floor of the limit.
  it('fails with a clear error on a chain too deep to write, and the engine goes on', () => {
    const tree = markdownToMindTree(`${'- '.repeat(12000)}x\n`, 'T').nodeData;
    const added = fresh('new');
    tree.children.push(added);
    const replaced = engine.replaced;
    let error: unknown;
    try {
      mindTreeToMarkdown(tree);
    } catch (e) {
      error = e;
    }
    expect(error).toBeInstanceOf(WriteBackError);
    expect(error).toMatchObject({ reason: 'too-large', message: expect.stringMatching(/137\.4 MiB, over the limit of 128\.0 MiB/) });
    expect(engine.replaced).toBe(replaced);
    expect(added.metadata).toBeUndefined();
    expect(rewrite('- a\n')).toBe('- a\n');
  }, DEEP_TIMEOUT);

  it('fails rather than give a text of its own when the engine stops', async () => {
    await engine.spareReady();
    engine.run((e) => e.parseTree(0x7fff0000), () => null); // traps the live instance and the spare
    expect(() => rewrite('# R\n\n- a\n')).toThrow(expect.objectContaining({ reason: 'engine-failed' }));
    await engine.spareReady();
    expect(rewrite('# R\n\n- a\n')).toBe('# R\n\n- a\n');
  });

  it('writes a 5,000-deep chain that parses back to the same chain', () => {
    const once = rewrite(`${'- '.repeat(5000)}x\n`);
    expect(once.endsWith(`${' '.repeat(2 * 4999)}- x\n`)).toBe(true);
    const again = markdownToMindTree(once).nodeData;
    let depth = 0;
    for (let n = again; n.children.length === 1; n = n.children[0]!) depth++;
    expect(depth).toBe(5000);
    expect(mindTreeToMarkdown(again)).toBe(once);
  }, DEEP_TIMEOUT);
});

function findTopic(root: MindNode, topic: string): MindNode | undefined {
  const stack = [root];
  while (stack.length) {
    const n = stack.pop()!;
    if (n.topic === topic) return n;
    stack.push(...n.children);
  }
  return undefined;
}
