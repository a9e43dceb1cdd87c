import { describe, expect, it } from 'vitest';
import { anchorIdOf } from './anchors';
import { applyEol, detectEol, normalizeEol } from './eol';
import { ensureFoldAnchors, foldedIdsToKeys } from './folds';
import {
  composeDocument,
  hasMindmapPlugin,
  readBanner,
  readFoldedIds,
  readMindmapFlora,
  readMindmapType,
  splitFrontmatter,
  writeFoldedIds,
  writeMindmapFlora,
  writeMindmapType,
} from './frontmatter';
import { collectFoldedKeys } from './keys';
import { markdownToMindTree } from './mind-tree';

describe('splitFrontmatter and composeDocument', () => {
  it.each([
    ['no block', '# T\n', null, '# T\n'],
    ['a block', '---\na: 1\n---\n\nbody', 'a: 1', '\nbody'],
    ['blanks after the fences and a byte-order mark', '\uFEFF---  \r\na\r\n--- \t\r\nbody', 'a', 'body'],
    ['an empty block', '---\n\n---\nbody', '', 'body'],
    ['fences on consecutive lines are no block', '---\n---\nbody', null, '---\n---\nbody'],
    ['a closing fence at the very end', '---\na\n---', 'a', ''],
    ['"----" is no fence', '----\na\n---\n', null, '----\na\n---\n'],
    ['text after the fence', '--- x\na\n---\n', null, '--- x\na\n---\n'],
    ['a later "---" line belongs to the body', '---\na\n---\nb\n---\n', 'a', 'b\n---\n'],
  ])('%s', (_name, text, frontmatter, body) => {
    expect(splitFrontmatter(text)).toEqual({ frontmatter, body });
  });

  it.each([
    ['without a block, unchanged', 'body\n', null, false, 'body\n'],
    ['shown as a map, the plugin line is added', 'body\n', null, true, '---\nmindmap-plugin: basic\n---\n\nbody\n'],
    ['before the old frontmatter', '\n\nbody', '\na: 1', true, '---\nmindmap-plugin: basic\na: 1\n---\n\nbody'],
    ['not twice', 'b', 'mindmap-plugin: basic', true, '---\nmindmap-plugin: basic\n---\n\nb'],
    ['an empty block stays', 'b', '', false, '---\n\n---\n\nb'],
  ])('composes %s', (_name, body, frontmatter, plugin, text) => {
    expect(composeDocument(body, frontmatter, plugin)).toBe(text);
  });

  it('loses the empty lines a body starts with, and splits back', () => {
    const saved = composeDocument('\n\n# T\n', 'x: 1', false);
    expect(saved).toBe('---\nx: 1\n---\n\n# T\n');
    expect(splitFrontmatter(saved)).toEqual({ frontmatter: 'x: 1', body: '\n# T\n' });
  });
});

describe('known frontmatter lines', () => {
  it('finds the plugin line', () => {
    expect(hasMindmapPlugin(' mindmap-plugin :basic')).toBe(true);
    expect(hasMindmapPlugin('Mindmap-plugin: basic')).toBe(false);
    expect(hasMindmapPlugin(null)).toBe(false);
  });

  it.each([
    ['  mindmap-type : "RADIAL"', 'radial'],
    ["mindmap_type: 'flora'", 'flora'],
    ['Mindmap_type: left', null],
    ['mindmap_type:   ', null],
  ])('reads the direction of %j', (fm, value) => {
    expect(readMindmapType(fm)).toBe(value);
  });

  it('writes the direction as the last line, replacing the old one', () => {
    expect(writeMindmapType('mindmap-type: left\ntitle: x', 'down')).toBe('title: x\nmindmap_type: down');
    expect(writeMindmapType('mindmap_type: left', null)).toBeNull();
    expect(writeMindmapType(null, 'side')).toBe('mindmap_type: side');
    expect(writeMindmapType('a\n\n\n\nmindmap_type: x\n\nb\n', 'left')).toBe('a\n\nb\nmindmap_type: left');
  });

  it.each([
    ['YES', true],
    ['off', false],
    ['"true"', true],
    ['" true "', null],
    ['maybe', null],
  ])('reads the flower value %j', (value, flora) => {
    expect(readMindmapFlora(`mindmap_flora: ${value}`)).toBe(flora);
  });

  it('writes the flower line', () => {
    expect(writeMindmapFlora('a: 1', true)).toBe('a: 1\nmindmap_flora: true');
    expect(writeMindmapFlora('mindmap-flora: yes', false)).toBe('mindmap_flora: false');
    expect(writeMindmapFlora('mindmap_flora: yes', null)).toBeNull();
  });

  it('reads and writes folded ids', () => {
    const fm = 'folded: "[^a, ^b  c,,^a]"';
    expect(readFoldedIds(fm)).toEqual(['a', 'b', 'c', 'a']);
    expect(writeFoldedIds(fm, readFoldedIds(fm))).toBe('folded: ^a ^b ^c');
    expect(writeFoldedIds('folded: ^a\nx: 1', [])).toBe('x: 1');
    expect(readFoldedIds('folded:')).toEqual([]);
    expect(readFoldedIds(null)).toEqual([]);
  });

  it.each([
    ['banner: "![[img/a b.png|cover]]"', 'img/a b.png'],
    ["banner: '[[ pic.png ]]'", 'pic.png'],
    ['banner:  https://x.org/a.png  ', 'https://x.org/a.png'],
    ['banner: ""', null],
    ['title: x', null],
  ])('reads the banner of %j', (fm, value) => {
    expect(readBanner(fm)).toBe(value);
  });
});

describe('line endings', () => {
  it.each([
    ['a\r\nb', '\r\n', 'a\nb'],
    ['a\nb\r\nc\rd', '\r\n', 'a\nb\nc\nd'],
    ['a\rb', '\n', 'a\nb'],
  ])('%j', (raw, eol, normal) => {
    expect(detectEol(raw)).toBe(eol);
    expect(normalizeEol(raw)).toBe(normal);
  });

  it.each([
    ['auto', '\r\n', 'a\r\nb'],
    ['auto', '\n', 'a\nb'],
    ['lf', '\r\n', 'a\nb'],
    ['crlf', '\n', 'a\r\nb'],
  ])('saves with %s and a %j file', (setting, fileEol, saved) => {
    expect(applyEol('a\nb', setting, fileEol)).toBe(saved);
  });
});

describe('fold memory', () => {
  it('anchors each folded node once, on the last line of its topic, with fresh ids', () => {
    const body = '# R\n- one\n  two ^x1\n  - kid\n- three\n  - kid\n- ```\n  code\n  ```\n  para\n  - kid\n';
    const root = markdownToMindTree(body).nodeData;
    for (const n of root.children) n.expanded = false;
    const { markdown, ids } = ensureFoldAnchors(body, collectFoldedKeys(root));
    const lines = markdown.split('\n');
    expect(ids[0]).toBe('x1');
    expect(ids).toHaveLength(3);
    expect(new Set(ids).size).toBe(3);
    expect(lines[4]).toBe(`- three ^${ids[1]}`);
    expect(lines[9]).toBe(`  para ^${ids[2]}`);
    expect(lines[6]).toBe('- ```');
    expect(foldedIdsToKeys(markdown, ids)).toEqual(collectFoldedKeys(root));
  });

  it('skips a title root and leaves the body alone without folds', () => {
    const body = '- a\n  - b\n';
    expect(ensureFoldAnchors(body, new Set())).toEqual({ markdown: body, ids: [] });
    expect(ensureFoldAnchors(body, new Set(['ROOT']))).toEqual({ markdown: body, ids: [] });
    expect(foldedIdsToKeys(body, [])).toEqual(new Set());
  });

  it('never reuses an id defined anywhere in the body', () => {
    const body = '- a\n  - b\n\ntext ^zz\n';
    const { markdown, ids } = ensureFoldAnchors(body, new Set(['ROOTlist:0:a']));
    expect(ids).toHaveLength(1);
    expect(ids[0]).not.toBe('zz');
    expect(anchorIdOf(markdown.split('\n')[0]!)).toBe(ids[0]);
  });
});
