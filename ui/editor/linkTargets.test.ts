import { describe, expect, it } from 'vitest';
import { findHeadingBySlug, headingSlug, linkNodeAt, linkTargetOf, normalizeBareUrl } from './linkTargets';
import { stateWith } from './testState';

describe('headingSlug', () => {
  it.each([
    ['Hello World', 'hello-world'],
    ['A [link](x.md) *here*', 'a-link-here'],
    ['  Ünïcode  and  `code`!? ', 'ünïcode-and-code'],
    ['C++ & Rust', 'c-rust'],
  ])('%j', (text, slug) => {
    expect(headingSlug(text)).toBe(slug);
  });
});

describe('findHeadingBySlug', () => {
  const state = stateWith('# Same\ntext\n# Same\n```\n# Code Line\n```\nSetext\n===', [0]);
  it.each([
    ['#same', 1],
    ['same-1', 3],
    ['#code-line', 5],
    ['#setext', null],
    ['#', null],
  ])('%j → line %j', (target, line) => {
    expect(findHeadingBySlug(state, target)?.number ?? null).toBe(line);
  });
});

describe('link targets', () => {
  it.each([
    ['[a](#sec) x', 1, '#sec'],
    ['[a](<docs/x y.md>) x', 1, 'docs/x y.md'],
    ['[a](docs/x y.md) x', 1, 'docs/x y.md'],
    ['go www.a.com now', 5, 'https://www.a.com'],
    ['mail <me@x.org>', 7, 'mailto:me@x.org'],
    ['![i](pic.png)', 6, null],
  ])('%j at %i', (doc, pos, target) => {
    const state = stateWith(doc, [0]);
    const node = linkNodeAt(state, pos);
    expect(node ? linkTargetOf(state, node) : null).toBe(target);
  });

  it.each([
    ['www.x.org', 'https://www.x.org'],
    ['a@b.c', 'mailto:a@b.c'],
    ['a@b@c', 'a@b@c'],
    ['https://x', 'https://x'],
  ])('normalizeBareUrl(%j)', (text, expected) => {
    expect(normalizeBareUrl(text)).toBe(expected);
  });
});
