import { describe, expect, it } from 'vitest';
import { markdownToMindTree, markdownToMindTreeSteps, nodeSource } from './mind-tree';
import { outline } from './outline.test-support';
import { taskCharFromState, taskStateFromChar } from './tasks';

const tree = (body: string, title?: string) => outline(markdownToMindTree(body, title).nodeData);

describe('markdownToMindTree: sections', () => {
  it.each([
    ['an empty body is a title root', '', 'root:0 "Untitled"'],
    ['a first level-1 heading is the root, later ones sections', '# A\n\n# B\n\n## C\n', 'root:1 @1 "A"\n  heading:1 @3 "B"\n    heading:2 @5 "C"'],
    ['a comment first makes a title root', '<!-- c -->\n# A\n', 'root:0 "Untitled" | "<!-- c -->"\n  heading:1 @2 "A"'],
    ['a paragraph first makes a title root', 'intro\n# A\n', 'root:0 "Untitled" | "intro"\n  heading:1 @2 "A"'],
    ['a level-2 first block', '## Two\n', 'root:0 "Untitled"\n  heading:2 @1 "Two"'],
    ['skipped levels', '# R\n### Three\n## Two\n', 'root:1 @1 "R"\n  heading:3 @2 "Three"\n  heading:2 @3 "Two"'],
    ['a heading mark without text', '# R\n##\n', 'root:1 @1 "R"\n  heading:2 @2 " "'],
    ['closing hashes stay', '# R ##\n', 'root:1 @1 "R ##"'],
    ['escaped brackets, parentheses and "!" lose their backslashes', '# \\[a\\] \\(b\\) \\! \\*c\n', 'root:1 @1 "[a] (b) ! \\\\*c"'],
    ['a setext topic is its text lines', 'Title\n===\n\nSub\n---\ntext\n', 'root:1 @1 "Title"\n  heading:2 @4 "Sub" | "text"'],
    ['a paragraph after a list joins its section', '# R\nintro\n\n- a\n\nafter\n', 'root:1 @1 "R" | "intro\\n\\nafter"\n  list:0 @4 "a"'],
    ['a list in a quote stays content', '> - a\n> - b\n', 'root:0 "Untitled" | "> - a\\n> - b"'],
    ['reference definitions stay where they stand', '[a]: /u\n# R\n[b]: /v\ntext\n', 'root:0 "Untitled" | "[a]: /u"\n  heading:1 @2 "R" | "[b]: /v\\ntext"'],
    ['content is kept verbatim', '# R\n\n[[#^a|x y]] ==hi== [f](<a b.md>) *e*\n', 'root:1 @1 "R" | "[[#^a|x y]] ==hi== [f](<a b.md>) *e*"'],
  ])('%s', (_name, body, expected) => {
    expect(tree(body)).toBe(expected);
  });

  it('names a title root with the title given', () => {
    expect(tree('- a', 'Notes')).toBe('root:0 "Notes"\n  list:0 @1 "a"');
  });
});

describe('markdownToMindTree: list items', () => {
  it.each([
    ['both task rules', '- [x] a\n- [X] b\n- [ ] c\n- [-] d\n- [/] e\n- [?] f\n- [!] g\n', ['done', 'done', 'todo', 'cancelled', 'doing', 'review', 'important']],
  ])('%s', (_name, body, states) => {
    const items = markdownToMindTree(body).nodeData.children;
    expect(items.map((n) => n.metadata?.task)).toEqual(states);
    expect(items.map((n) => n.topic)).toEqual(['a', 'b', 'c', 'd', 'e', 'f', 'g']);
  });

  it.each([
    ['a marker without a blank after it is text', '- [x]a', '  list:0 @1 "[x]a"'],
    ['a bracket outside the set is text', '- [y] a', '  list:0 @1 "[y] a"'],
    ['the state comes from the item, not the whole line', '- [ ] todo with [x] later', '  list:0 [todo] @1 "todo with [x] later"'],
    ['a task item opening with markup', '- [x] **b** `c` [l](u)', '  list:0 [done] @1 "**b** `c` [l](u)"'],
    ['escaped brackets count as a marker', '- \\[x\\] done', '  list:0 [done] @1 "done"'],
    ['an ordered item keeps no number', '7. seventh', '  list:0 @1 "seventh"'],
    ['a two-line topic keeps the indentation', '- one\n   two', '  list:0 @1 "one\\n   two"'],
    ['code first, then the topic', '- ```\n  x\n  ```\n  topic', '  list:0 @1 "topic" | "```\\nx\\n```"'],
    ['a second paragraph is content', '- a\n\n  b', '  list:0 @1 "a" | "b"'],
    ['a heading in an item keeps its marks', '- ## h', '  list:0 @1 "## h"'],
    ['an item holding only a nested list', '- - x', '  list:0 @1 " "\n    list:0 @1 "x"'],
  ])('%s', (_name, body, items) => {
    expect(tree(body)).toBe(`root:0 "Untitled"\n${items}`);
  });

  it('gives nested items lower ids than the item that holds them', () => {
    const root = markdownToMindTree('# R\n- a\n  - a1\n- b\n').nodeData;
    expect(root.id).toBe('me0');
    expect(root.children.map((n) => n.id)).toEqual(['me2', 'me3']);
    expect(root.children[0]!.children[0]!.id).toBe('me1');
    expect(root.children[0]!.expanded).toBeUndefined();
  });
});

describe('markdownToMindTree: exact text', () => {
  it('slices topics from the caller string, lone surrogates and NUL bytes included', () => {
    const body = '# a\uD800b\n- x\u0000y \uDC00\n  - 😀 \uFEFF\n';
    const root = markdownToMindTree(body).nodeData;
    expect(root.topic).toBe('a\uD800b');
    expect(root.children[0]!.topic).toBe('x\u0000y \uDC00');
    expect(root.children[0]!.children[0]!.topic).toBe('😀');
  });

  it('keeps side data apart from the nodes', () => {
    const body = 'Intro\n\n# T\n- one\n  two ^x\n  - kid\n';
    const root = markdownToMindTree(body).nodeData;
    const item = root.children[0]!.children[0]!;
    expect(Object.keys(item)).toEqual(['topic', 'id', 'children', 'metadata']);
    expect(nodeSource(item)?.topicEndLine).toBe(5);
    const range = nodeSource(item)!.topicRange!;
    expect(body.slice(range[0], range[1])).toBe('one\n  two ^x');
    expect(nodeSource(root)?.topicEndLine).toBe(0);
    expect(nodeSource({ topic: 'x', id: 'live-1', children: [] })).toBeUndefined();
  });

  it('survives nesting ten thousand levels deep', () => {
    const root = markdownToMindTree(`${'- '.repeat(10000)}x\n`).nodeData;
    let node = root;
    let depth = 0;
    while (node.children.length > 0) {
      node = node.children[0]!;
      depth++;
    }
    expect(depth).toBe(10000);
    expect(node.topic).toBe('x');
  });
});

describe('task markers', () => {
  it.each([
    [' ', 'todo', ' '],
    ['x', 'done', 'x'],
    ['X', 'done', 'x'],
    ['-', 'cancelled', '-'],
    ['/', 'doing', '/'],
    ['?', 'review', '?'],
    ['!', 'important', '!'],
  ] as const)('%j reads as %s and is written %j', (marker, state, written) => {
    expect(taskStateFromChar(marker)).toBe(state);
    expect(taskCharFromState(state)).toBe(written);
  });

  it.each(['y', '', 'xx', 'constructor'])('%j is no marker', (marker) => {
    expect(taskStateFromChar(marker)).toBeUndefined();
  });
});

describe('markdownToMindTreeSteps', () => {
  it('pauses while it builds a large body and gives the tree, with its node sources, of the one-call parse', () => {
    const body = `# R\n\n${Array.from({ length: 9000 }, (_, i) => `- item ${i} *x*`).join('\n')}\n`;
    const steps = markdownToMindTreeSteps(body, 'T');
    const pauses: number[] = [];
    let step = steps.next();
    for (; !step.done; step = steps.next()) pauses.push(step.value);
    const stepped = step.value.nodeData;
    expect(pauses.length).toBeGreaterThan(2);
    expect(outline(stepped)).toBe(tree(body, 'T'));
    const last = stepped.children[8999]!;
    expect(nodeSource(last)).toEqual(nodeSource(markdownToMindTree(body, 'T').nodeData.children[8999]!));
    expect(nodeSource(last)?.topicEndLine).toBe(9002);
  });
});
