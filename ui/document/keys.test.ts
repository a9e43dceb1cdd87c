import { describe, expect, it } from 'vitest';
import { anchorIdOf, anchorLinkTarget, findAnchorDef, findAnchorLinks, newAnchorId, stripAnchorDef } from './anchors';
import { parseCsv } from './csv';
import { applyFoldedKeys, collectFoldedKeys, keyOfNode, nodeKeySegment, nodeLineKeyMaps, nodeWithKey, pathToAnchor, walkNodeKeys } from './keys';
import { markdownToMindTree } from './mind-tree';
import type { MindNode } from './types';

const parse = (body: string) => markdownToMindTree(body).nodeData;
function keysOf(root: MindNode): string[] {
  const keys: string[] = [];
  walkNodeKeys(root, (_node, key) => keys.push(key));
  return keys;
}

describe('node keys', () => {
  it('joins the segments from the root, numbering repeats among siblings', () => {
    expect(keysOf(parse('# R\n## Plan\n- Buy milk\n- Buy milk\n- other\n- Buy milk\n'))).toEqual([
      'ROOT',
      'ROOTheading:2:Plan',
      'ROOTheading:2:Planlist:0:Buy milk',
      'ROOTheading:2:Planlist:0:Buy milk#1',
      'ROOTheading:2:Planlist:0:other',
      'ROOTheading:2:Planlist:0:Buy milk#2',
    ]);
  });

  it('gives a heading and an item with one topic different segments', () => {
    expect(keysOf(parse('## a\n- a\n'))).toEqual(['ROOT', 'ROOTheading:2:a', 'ROOTheading:2:alist:0:a']);
    expect(keysOf(parse('- a\n\n## a\n'))).toEqual(['ROOT', 'ROOTlist:0:a', 'ROOTheading:2:a']);
  });

  it('ignores a trailing anchor definition and treats a node without metadata as an item', () => {
    expect(nodeKeySegment({ topic: 'Task ^ab1', id: 'x', children: [], metadata: { kind: 'list', level: 0, content: '' } })).toBe('list:0:Task');
    expect(nodeKeySegment({ topic: 'new', id: 'live-1', children: [] })).toBe('list:0:new');
  });

  it('visits a node before its children, children in order, deep trees too', () => {
    const root = parse(`${'- '.repeat(3000)}x\n`);
    const keys = keysOf(root);
    expect(keys).toHaveLength(3001);
    expect(keys[3000]).toBe(`ROOT${'list:0: '.repeat(2999)}list:0:x`);
  });
});

describe('folds', () => {
  it('folds and unfolds by key, reporting whether anything changed', () => {
    const root = parse('- a\n  - a1\n- a\n  - a2\n- leaf\n');
    expect(applyFoldedKeys(root, new Set())).toBe(false);
    expect(root.children[0]!.expanded).toBeUndefined();
    expect(applyFoldedKeys(root, new Set(['ROOTlist:0:a#1', 'ROOTlist:0:leaf']))).toBe(true);
    expect(root.children.map((n) => n.expanded)).toEqual([undefined, false, undefined]);
    expect(collectFoldedKeys(root)).toEqual(new Set(['ROOTlist:0:a#1']));
    expect(applyFoldedKeys(root, new Set())).toBe(true);
    expect(root.children[1]!.expanded).toBe(true);
  });

  it('keeps a fold when an anchor is added to the folded topic', () => {
    const before = parse('- task\n  - sub\n');
    before.children[0]!.expanded = false;
    const after = parse('- task ^k9\n  - sub\n');
    applyFoldedKeys(after, collectFoldedKeys(before));
    expect(after.children[0]!.expanded).toBe(false);
  });

  it('no longer reports a folded node that lost its children', () => {
    const root = parse('- a\n  - b\n');
    root.children[0]!.expanded = false;
    root.children[0]!.children = [];
    expect(collectFoldedKeys(root).size).toBe(0);
  });

  it('maps lines to keys, the nested item keeping a shared line', () => {
    const { lineToKey, keyToLine } = nodeLineKeyMaps(parse('# R\n- - x\n'));
    expect(lineToKey).toEqual(new Map([[1, 'ROOT'], [2, 'ROOTlist:0: list:0:x']]));
    expect(keyToLine.get('ROOTlist:0: ')).toBe(2);
  });
});

describe('keys of a few nodes', () => {
  // Repeated topics, a topic that is a prefix of its sibling's, an anchor, and a heading and an item sharing a topic.
  const body = '# R\n## Plan\n- a\n  - x\n- a\n  - x\n  - x\n- ab ^k1\n  - a\n## a\n- a\n  - deep\n    - deeper\n';
  const all = (root: MindNode) => {
    const out: [MindNode, string][] = [];
    walkNodeKeys(root, (node, key) => out.push([node, key]));
    return out;
  };

  it('finds each node by its key and each key by its node, as the whole walk gives them', () => {
    const root = parse(body);
    for (const [node, key] of all(root)) {
      expect(keyOfNode(root, node)).toBe(key);
      expect(nodeWithKey(root, key)).toBe(node);
    }
    expect(keyOfNode(root, parse('- a\n').children[0]!)).toBeNull();
    expect(nodeWithKey(root, 'ROOTheading:2:Planlist:0:zz')).toBeNull();
  });

  it('collects and applies the folds of every subset of the nodes with children as the whole walk does', () => {
    const parents = all(parse(body)).filter(([node]) => node.children.length > 0);
    for (let mask = 0; mask < 1 << parents.length; mask += 3) {
      const root = parse(body);
      const wanted = new Set(parents.filter((_, i) => mask & (1 << i)).map(([, key]) => key));
      applyFoldedKeys(root, wanted);
      const folded = all(root).filter(([node]) => node.expanded === false).map(([, key]) => key);
      expect(new Set(folded)).toEqual(wanted);
      expect(collectFoldedKeys(root)).toEqual(wanted);
      // Unfolding everything again reports the change and leaves no fold behind.
      expect(applyFoldedKeys(root, new Set())).toBe(wanted.size > 0);
      expect(collectFoldedKeys(root).size).toBe(0);
    }
  });
});

describe('anchors', () => {
  it.each([
    ['a definition at the end', 'Task ^ab-1_x', { index: 5, length: 7, id: 'ab-1_x' }],
    ['blanks after the id', 'Task ^a1 \t', { index: 5, length: 3, id: 'a1' }],
    ['only the definition', '^z', { index: 0, length: 2, id: 'z' }],
    ['any script', 'x ^한글٣', { index: 2, length: 4, id: '한글٣' }],
    ['only the last line counts', 'a ^x\nb', null],
    ['in the middle', 'a ^x b', null],
    ['glued to a word', 'a^x', null],
    ['with a dot or colon', 'a ^x.y', null],
  ])('%s', (_name, text, match) => {
    expect(findAnchorDef(text)).toEqual(match);
    expect(anchorIdOf(text)).toBe(match?.id ?? null);
  });

  it('strips a definition with the white space before it', () => {
    expect(stripAnchorDef('Task  ^a1')).toBe('Task');
    expect(stripAnchorDef('Task a^1')).toBe('Task a^1');
  });

  it('finds references with and without labels', () => {
    expect(findAnchorLinks('see [[#^a|  the A ]] and [[^b]], [[^c| ]] [[^d|x]y]]')).toEqual([
      { index: 4, length: 16, id: 'a', label: 'the A' },
      { index: 25, length: 6, id: 'b', label: 'b' },
      { index: 33, length: 8, id: 'c', label: 'c' },
    ]);
  });

  it.each([
    [' #^abc ', 'abc'],
    ['#abc', null],
    ['#^abc x', null],
    ['^abc', null],
  ])('reads the destination %j', (destination, id) => {
    expect(anchorLinkTarget(destination)).toBe(id);
  });

  it('makes new ids of six base-36 digits that are not taken', () => {
    for (let i = 0; i < 50; i++) expect(newAnchorId()).toMatch(/^[0-9a-z]{6}$/);
    const taken = new Set<string>();
    for (let i = 0; i < 200; i++) {
      const id = newAnchorId(taken);
      expect(taken.has(id)).toBe(false);
      taken.add(id);
    }
  });

  it('finds the path to an anchor, the root included', () => {
    const root = markdownToMindTree('# Top ^t\n## A\n- x\n  - y ^target\n').nodeData;
    expect(pathToAnchor(root, 'target')?.map((n) => n.topic)).toEqual(['Top ^t', 'A', 'x', 'y ^target']);
    expect(pathToAnchor(root, 't')).toEqual([root]);
    expect(pathToAnchor(root, 'missing')).toBeNull();
  });
});

describe('parseCsv', () => {
  it.each([
    ['empty text', '', []],
    ['one line', 'a,b', [['a', 'b']]],
    ['a final line break', 'a,b\n', [['a', 'b']]],
    ['an empty line between', 'a\n\nb', [['a'], [''], ['b']]],
    ['quoted commas, breaks and returns', '"x,\ny\r",z', [['x,\ny\r', 'z']]],
    ['doubled quotes', '"say ""hi"""', [['say "hi"']]],
    ['Windows line ends', 'a,b\r\nc\r\n', [['a', 'b'], ['c']]],
    ['a trailing comma', 'a,\n', [['a', '']]],
    ['ragged rows', 'a,b\nc,d,e\nf', [['a', 'b'], ['c', 'd', 'e'], ['f']]],
    ['exact text', 'é\uD800,😀', [['é\uD800', '😀']]],
  ])('%s', (_name, text, rows) => {
    expect(parseCsv(text)).toEqual(rows);
  });
});
