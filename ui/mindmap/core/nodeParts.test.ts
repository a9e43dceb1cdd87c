import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import type { MindNode } from '../../document/types';
import { themeTokenCssVars } from '../../themes/tokens';
import { branchColor, branchPalette } from './branchColors';
import { checkboxHtml } from './checkbox';
import { formatNodeNumber, nodeNumbering } from './numbering';
import { mindCssAliases } from './themeAliases';

const THEME = '#123456';

describe('branch colours', () => {
  it('holds the ten palette colours in order', () => {
    expect(branchPalette).toEqual(['#dd7878', '#ea76cb', '#8839ef', '#e64553', '#fe640b', '#df8e1d', '#40a02b', '#209fb5', '#1e66f5', '#7287fd']);
  });

  it.each([
    [0, true, '#dd7878'],
    [9, true, '#7287fd'],
    [10, true, '#dd7878'],
    [12, true, '#8839ef'],
    [12, false, THEME],
    [-1, true, THEME],
    [0, false, THEME],
  ])('branchColor(%i, theme, %s) is %s', (index, colorful, colour) => {
    expect(branchColor(index, THEME, colorful)).toBe(colour);
  });
});

describe('checkboxHtml', () => {
  it.each([
    ['todo', 'false'],
    ['done', 'true'],
    ['cancelled', 'false'],
    ['doing', 'false'],
    ['review', 'false'],
    ['important', 'false'],
  ] as const)('%s: aria-checked %s', (state, checked) => {
    expect(checkboxHtml(state)).toBe(`<span class="md-check md-check--${state}" role="checkbox" aria-checked="${checked}" title="Toggle"></span> `);
  });
});

function node(id: string, children: MindNode[] = [], expanded?: boolean): MindNode {
  return { id, topic: id, children, ...(expanded === undefined ? {} : { expanded }) };
}

const leaves = (prefix: string, count: number) => Array.from({ length: count }, (_, i) => node(`${prefix}${i + 1}`));

describe('node numbers', () => {
  // A root with 12 children; the sixth is folded and has 12 children of its own.
  const sixth = node('c6', leaves('g', 12), false);
  const root = node('r', [...leaves('c', 5), sixth, ...leaves('d', 6)]);
  const numbers = nodeNumbering(root);

  it.each([
    ['r', { index: null, children: 12 }, '(12)'],
    ['c6', { index: 6, children: 12 }, '6(12)'],
    ['c1', { index: 1, children: 0 }, '1'],
    ['g6', { index: 6, children: 0 }, '6'],
    ['g12', { index: 12, children: 0 }, '12'],
    ['d6', { index: 12, children: 0 }, '12'],
  ])('%s is %j, shown as %j', (id, record, text) => {
    expect(numbers.get(id)).toEqual(record);
    expect(formatNodeNumber(numbers.get(id))).toBe(text);
  });

  it('numbers every node, the folded ones included', () => {
    expect(numbers.size).toBe(1 + 12 + 12);
  });

  it('shows nothing for a lone root or a missing record', () => {
    expect(formatNodeNumber(nodeNumbering(node('alone')).get('alone'))).toBe('');
    expect(formatNodeNumber(undefined)).toBe('');
  });

  it('numbers a chain 5,000 deep', () => {
    const top = node('n0');
    let at = top;
    for (let i = 1; i <= 5000; i++) {
      const next = node(`n${i}`);
      at.children.push(next);
      at = next;
    }
    const deep = nodeNumbering(top);
    expect(deep.get('n4999')).toEqual({ index: 1, children: 1 });
    expect(deep.get('n5000')).toEqual({ index: 1, children: 0 });
  });
});

describe('theme aliases', () => {
  const palette = readFileSync(new URL('../../styles/palette.css', import.meta.url), 'utf8');
  /** Set on the root by the shell, from the checkbox settings. */
  const rootStyleVariables = ['--ed-check-radius'];
  const defined = new Set([
    ...Object.values(themeTokenCssVars),
    ...rootStyleVariables,
    ...[...palette.matchAll(/^\s*(--[\w-]+):/gm)].map((match) => match[1]),
  ]);

  it.each(Object.entries(mindCssAliases))('%s follows %s, a variable the theme, the palette or the shell defines', (alias, value) => {
    expect(alias).toMatch(/^--ql-[a-z-]+$/);
    const followed = [...value.matchAll(/var\((--[\w-]+)/g)].map((match) => match[1]);
    expect(followed).not.toEqual([]);
    expect(followed.filter((name) => !defined.has(name))).toEqual([]);
  });
});
