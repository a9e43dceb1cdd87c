import { describe, expect, it } from 'vitest';
import { markdownToMindTree, markdownToMindTreeReusing, nodeSource } from './mind-tree';
import type { MindNode } from './types';

const BODY = ['# Plan', '', '## Work', '', 'Notes here.', '', '- Report', '  - Draft', '  - [ ] Check', '- Mail', '', '## Home', '', '- Garden', '- Shed', ''].join('\n');

function preorder(root: MindNode): MindNode[] {
  const out: MindNode[] = [];
  const pending = [root];
  while (pending.length > 0) {
    const node = pending.pop()!;
    out.push(node);
    for (let i = node.children.length - 1; i >= 0; i--) pending.push(node.children[i]!);
  }
  return out;
}

// Each edit of the body, and whether the tree keeps its shape (so the last tree is changed in place).
const EDITS: [string, (body: string) => string, boolean][] = [
  ['a leaf renamed', (b) => b.replace('- Draft', '- A longer draft'), true],
  ['a heading renamed', (b) => b.replace('## Home', '## House'), true],
  ['the root renamed', (b) => b.replace('# Plan', '# Plans'), true],
  ['a content changed', (b) => b.replace('Notes here.', 'Other notes.'), true],
  ['a content line added, moving every later line', (b) => b.replace('Notes here.', 'Notes here.\nAnd more.'), true],
  ['a content added to a leaf', (b) => b.replace('- Mail\n', '- Mail\n\n  More mail.\n'), true],
  ['a task ticked', (b) => b.replace('[ ] Check', '[x] Check'), true],
  ['a task mark removed', (b) => b.replace('[ ] Check', 'Check'), true],
  ['a task mark added', (b) => b.replace('- Shed', '- [ ] Shed'), true],
  ['a heading level changed', (b) => b.replace('## Work', '### Work'), true],
  ['a heading moved under its sibling by its level', (b) => b.replace('## Home', '### Home'), false],
  ['a blank line added at the top', (b) => '\n' + b, true],
  ['the text unchanged', (b) => b, true],
  ['a leaf added', (b) => b.replace('- Shed', '- Shed\n- Barn'), false],
  ['a leaf removed', (b) => b.replace('- Mail\n', ''), false],
  ['a leaf indented under another', (b) => b.replace('- Mail', '  - Mail'), false],
  ['a heading made a list item', (b) => b.replace('## Home', '- Home'), false],
  ['the root heading made a title', (b) => b.replace('# Plan\n', ''), true],
  ['everything removed', () => '', false],
];

describe('markdownToMindTreeReusing gives the tree a fresh parse gives', () => {
  it.each(EDITS)('%s', (_name, edit, reusable) => {
    const before = markdownToMindTree(BODY, 'Title').nodeData;
    const old = preorder(before);
    const oldTopics = old.map((node) => node.topic);
    const oldMeta = old.map((node) => node.metadata);
    const body = edit(BODY);
    const { tree, reused } = markdownToMindTreeReusing(body, 'Title', before);
    const fresh = markdownToMindTree(body, 'Title').nodeData;
    expect(reused).toBe(reusable);
    expect(tree.nodeData).toStrictEqual(fresh);
    const nodes = preorder(tree.nodeData);
    expect(nodes.map(nodeSource)).toStrictEqual(preorder(fresh).map(nodeSource));
    if (!reusable) {
      // The last tree is left as it was.
      expect(old.map((node) => node.topic)).toEqual(oldTopics);
      expect(old.map((node) => node.metadata)).toEqual(oldMeta);
      return;
    }
    expect(tree.nodeData).toBe(before);
    // Nodes the edit left alone keep their metadata objects.
    nodes.forEach((node, i) => {
      const { line: _line, ...rest } = node.metadata!;
      const { line: _oldLine, ...oldRest } = oldMeta[i]!;
      if (node.topic === oldTopics[i] && JSON.stringify(rest) === JSON.stringify(oldRest)) expect(node.metadata).toBe(oldMeta[i]);
    });
  });

  it('builds afresh from a tree the map changed in shape, and from one it did not parse', () => {
    const before = markdownToMindTree(BODY, 'Title').nodeData;
    before.children[0]!.children.push({ topic: 'New', id: 'live-0', children: [] });
    const { reused } = markdownToMindTreeReusing(BODY.replace('- Draft', '- Drift'), 'Title', before);
    expect(reused).toBe(false);
    const made = { topic: 'Plan', id: 'me0', children: [] };
    expect(markdownToMindTreeReusing('# Plan\n', 'Title', made).reused).toBe(false);
  });

  it('takes the topic the map gave a node back from the body', () => {
    const before = markdownToMindTree(BODY, 'Title').nodeData;
    const draft = preorder(before).find((node) => node.topic === 'Draft')!;
    draft.topic = 'Renamed on the map';
    const { tree, reused } = markdownToMindTreeReusing(BODY, 'Title', before);
    expect(reused).toBe(true);
    expect(tree.nodeData).toStrictEqual(markdownToMindTree(BODY, 'Title').nodeData);
  });
});
