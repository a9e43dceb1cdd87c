import { describe, expect, it } from 'vitest';
import { ensureSyntaxTree, syntaxTree } from '@codemirror/language';
import { EditorState, type ChangeSpec } from '@codemirror/state';
import { Tree, TreeFragment, type Parser } from '@lezer/common';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { editorMarkdownParser, markdownSyntax } from './markdownSyntax';
import { SplitReuseParser, splitFragments } from './splitReuse';
import { treeNodes } from './testState';

describe('splitFragments', () => {
  const tree = Tree.empty;
  const cases: { name: string; from: number; to: number; openStart: boolean; openEnd: boolean; want: [number, number, boolean, boolean][] }[] = [
    { name: 'within the first piece', from: 0, to: 4000, openStart: false, openEnd: true, want: [[0, 4000, false, true]] },
    { name: 'from the top', from: 0, to: 10000, openStart: false, openEnd: false, want: [[0, 4096, false, true], [4096, 8192, true, true], [8192, 10000, true, false]] },
    { name: 'after an edit', from: 5000, to: 20000, openStart: true, openEnd: false, want: [[5000, 8192, true, true], [8192, 16384, true, true], [16384, 20000, true, false]] },
    { name: 'ending on a cut', from: 100, to: 8192, openStart: false, openEnd: true, want: [[100, 4096, false, true], [4096, 8192, true, true]] },
    { name: 'between two cuts', from: 9000, to: 16000, openStart: true, openEnd: true, want: [[9000, 16000, true, true]] },
  ];
  it.each(cases)('$name', ({ from, to, openStart, openEnd, want }) => {
    const pieces = splitFragments([new TreeFragment(from, to, tree, -3, openStart, openEnd)]);
    expect(pieces.map((p) => [p.from, p.to, p.openStart, p.openEnd])).toEqual(want);
    for (const piece of pieces) {
      expect(piece.tree).toBe(tree);
      expect(piece.offset).toBe(-3);
    }
  });
});

/** A long document of every block kind, HTML included (parsed as an inner language). */
function mixedDocument(): string {
  const block = (n: number) =>
    [
      `## Part ${n}`,
      '',
      `Some **bold** and <b>inline html</b> with a [link](https://example.com/${n}).`,
      '',
      '- item',
      '  - [ ] nested task',
      '',
      '<div class="note">',
      `  an html block ${n}`,
      '</div>',
      '',
      '```js',
      `const n = ${n};`,
      '```',
      '',
      '> a quote',
      '',
      '| a | b |',
      '|---|---|',
      `| ${n} | 2 |`,
      '',
    ].join('\n');
  return Array.from({ length: 150 }, (_, n) => block(n)).join('\n');
}

const parsedState = (doc: string): EditorState => {
  const state = EditorState.create({ doc, extensions: [markdownSyntax()] });
  ensureSyntaxTree(state, state.doc.length, Infinity);
  return state.update({}).state;
};

describe('the editor language after an edit', () => {
  const doc = mixedDocument();
  const middle = doc.indexOf('## Part 80');
  const edits: { name: string; change: (text: string) => ChangeSpec }[] = [
    { name: 'a letter typed in the middle', change: () => ({ from: middle + 5, insert: 'x' }) },
    { name: 'a letter typed at the top', change: () => ({ from: 0, insert: 'x' }) },
    { name: 'a letter typed at the end', change: (text) => ({ from: text.length, insert: 'x' }) },
    { name: 'a fence opened mid-document', change: () => ({ from: middle, insert: '```\n' }) },
    { name: 'an html block opened mid-document', change: () => ({ from: middle, insert: '<div>\n' }) },
    { name: 'a line removed', change: (text) => ({ from: middle, to: text.indexOf('\n', middle) + 1 }) },
    { name: 'a list turned into a paragraph', change: (text) => ({ from: text.indexOf('- item', middle), to: text.indexOf('- item', middle) + 2 }) },
    { name: 'a large stretch replaced', change: (text) => ({ from: 5000, to: text.length - 5000, insert: '# one\n\ntext\n' }) },
  ];
  it.each(edits)('$name gives the tree of a fresh parse', ({ change }) => {
    const before = parsedState(doc);
    const after = before.update({ changes: change(doc) }).state;
    const tree = ensureSyntaxTree(after, after.doc.length, Infinity)!;
    const fresh = parsedState(after.doc.toString());
    expect(treeNodes(tree)).toBe(treeNodes(syntaxTree(fresh)));
  });
});

/** The trees of `tree` and all its subtrees. */
function subtrees(tree: Tree, into = new Set<Tree>()): Set<Tree> {
  into.add(tree);
  for (const child of tree.children) if (child instanceof Tree) subtrees(child, into);
  return into;
}

/** How many trees of `tree` are new, not taken over from `old`. */
function newTrees(tree: Tree, old: Set<Tree>): number {
  if (old.has(tree)) return 0;
  let count = 1;
  for (const child of tree.children) if (child instanceof Tree) count += newTrees(child, old);
  return count;
}

describe('a keystroke near the end of a long outline', () => {
  /** New trees after typing a letter into the last item of a generated outline of `size` nodes, and the nodes of the result. */
  const reparse = (parser: Parser, size: number): { fresh: number; nodes: string } => {
    const text = generateOutline(size);
    const at = text.lastIndexOf('\n- ') + 4;
    const tree = parser.parse(text);
    const next = text.slice(0, at) + 'x' + text.slice(at);
    const fragments = TreeFragment.applyChanges(TreeFragment.addTree(tree), [{ fromA: at, toA: at, fromB: at, toB: at + 1 }]);
    const after = parser.parse(next, fragments);
    return { fresh: newTrees(after, subtrees(tree)), nodes: treeNodes(after) };
  };
  // Without the pieces every top-level block before the edit is taken on
  // its own and grouped anew, so the new trees grow with the outline
  // (about 300 at 5,000 nodes, 1,500 at 20,000).
  it('builds about as few new trees in an outline four times as long', () => {
    const parser = new SplitReuseParser(editorMarkdownParser);
    const short = reparse(parser, 5000);
    const long = reparse(parser, 20000);
    expect(long.fresh).toBeLessThan(short.fresh * 1.5);
    expect(long.nodes).toBe(reparse(editorMarkdownParser, 20000).nodes);
  });
});
