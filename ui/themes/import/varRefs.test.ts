import { describe, expect, it } from 'vitest';
import { resolveVarRefs, resolveVarRefsNested } from './varRefs';

const vars = { '--known': '#fff', '--empty': '', '--a': 'var(--b)', '--b': 'var(--a)', '--pad': '4px' };

describe('var() references', () => {
  it.each([
    ['  #abc  ', '#abc'],
    ['var(--known)', '#fff'],
    ['var( --known )', '#fff'],
    ['1px solid var(--known)', '1px solid #fff'],
    ['var(--missing, #123456)', '#123456'],
    ['var(--missing,   red  )', 'red'],
    ['var(--empty, blue)', 'blue'],
    ['var(--missing)', ''],
    // The fallback runs to the ")" that closes "var(", a colour function included.
    ['var(--known, rgb(1,2,3))', '#fff'],
    ['var(--missing, rgb(1, 2, 3))', 'rgb(1, 2, 3)'],
    ['var(--missing, rgb(1,2,3)) solid', 'rgb(1,2,3) solid'],
    ['var(--missing, var(--known))', '#fff'],
    ['calc(var(--pad) * 2)', 'calc(4px * 2)'],
    // Not a reference: no custom property name, or never closed.
    ['var(known)', 'var(known)'],
    ['var(--known, rgb(1,2,3)', 'var(--known, rgb(1,2,3)'],
    ['var(x) var(--known)', 'var(x) #fff'],
  ])('%j gives %j', (value, expected) => {
    expect(resolveVarRefs(value, vars)).toBe(expected);
    expect(resolveVarRefsNested(value, vars)).toBe(expected);
  });

  it('stops after 13 replacements in the Typora reading and after 17 in the Obsidian one', () => {
    const chain = Object.fromEntries(Array.from({ length: 20 }, (_, i) => [`--v${i}`, i === 19 ? 'red' : `var(--v${i + 1})`]));
    expect(resolveVarRefs('var(--v0)', chain)).toBe('var(--v13)');
    expect(resolveVarRefsNested('var(--v0)', chain)).toBe('var(--v17)');
    expect(resolveVarRefs('var(--a)', vars)).toMatch(/^var\(--[ab]\)$/);
  });
});
