import { describe, expect, it } from 'vitest';
import { defaultLightTokens } from '../tokens';
import type { StyleRuleRecord } from './records';
import { findRuleValue, tokensFromTyporaRules } from './typora';

const rule = (selector: string, decls: StyleRuleRecord['decls']): StyleRuleRecord => ({
  parts: selector.split(',').map((part) => part.trim()),
  decls,
});

describe('findRuleValue', () => {
  const rules = [rule('p', { color: 'red' }), rule('#write h1, h2', { color: 'blue' }), rule('#write h1', { color: 'green' })];
  it.each([
    [/#write\s+h1\b/, 'color', 'blue'],
    [/^h2$/, 'color', 'blue'],
    [/^p$/, 'font-family', undefined],
    [/^li$/, 'color', undefined],
  ] as const)('%s %s gives %j', (pattern, property, value) => {
    expect(findRuleValue(rules, (part) => pattern.test(part), property)).toBe(value);
  });
});

describe('the Typora mapping', () => {
  it.each([
    // A root variable comes before the rules.
    ['bg', { '--bg-color': '#101010' }, [rule('#write', { 'background-color': '#202020' })], '#101010'],
    ['bg', {}, [rule('#write', { background: '#303030' }), rule('body', { 'background-color': '#404040' })], '#303030'],
    // No colour in #write: the page's background is the next source.
    ['bg', {}, [rule('#write', { color: '#111111' }), rule('html', { 'background-color': '#404040' })], '#404040'],
    ['text', { '--text-color-main': 'var(--ink)', '--ink': '#222222' }, [], '#222222'],
    ['accent', {}, [rule('#write a:hover', { color: '#0055aa' })], '#0055aa'],
    ['heading', {}, [rule('h1', { color: '#aa0000' }), rule('#write h2', { color: '#00aa00' })], '#00aa00'],
    ['strong', { '--strong-color': '#333333' }, [rule('b, strong', { color: '#444444' })], '#444444'],
    ['codeFg', {}, [rule('#write li code', { color: '#551111' })], '#551111'],
    ['codeblockBg', {}, [rule('#write code', { 'background-color': '#eeeeee' })], '#eeeeee'],
    ['codeblockBg', { '--code-bg-color': '#dddddd' }, [rule('.cm-s-inner', { background: '#cccccc' })], '#cccccc'],
    ['tableCodeBg', { '--code-bg-color': '#dddddd' }, [], '#dddddd'],
    ['rule', {}, [rule('table td', { 'border-color': '#999999' })], '#999999'],
    ['rule', {}, [rule('blockquote', { 'border-left-color': '#888888' }), rule('table td', { 'border-color': '#999999' })], '#888888'],
    ['check', { '--primary-color': '#ff8800' }, [], '#ff8800'],
    ['tableStripe', {}, [rule('table tr:nth-child(even)', { 'background-color': '#f0f0f0' })], '#f0f0f0'],
    ['selection', {}, [rule('::selection', { background: '#b3d4fc' })], '#b3d4fc'],
    ['font', { '--text-font': 'Lora' }, [rule('body', { 'font-family': 'Georgia, serif' })], 'Georgia, serif'],
    ['codeFont', { '--monospace': 'Iosevka' }, [rule('pre', { 'font-family': 'Menlo' })], 'Menlo'],
    ['codeFont', { '--monospace': 'Iosevka' }, [], 'Iosevka'],
    // The first source found ends the search, even when it resolves to nothing.
    ['bg', { '--bg-color': 'var(--nowhere)' }, [rule('#write', { 'background-color': '#202020' })], defaultLightTokens.bg],
    // A fallback that is a colour function is kept whole.
    ['bg', { '--bg-color': 'var(--nowhere, rgb(1, 2, 3))' }, [], 'rgb(1, 2, 3)'],
  ] as const)('%s from %j and %j is %j', (token, rootVars, rules, value) => {
    expect(tokensFromTyporaRules({ rules, rootVars })[token]).toBe(value);
  });

  it('leaves link empty and the unset tokens at the light defaults', () => {
    const tokens = tokensFromTyporaRules({ rules: [rule('a', { color: '#123456' })], rootVars: { '--bg-color': '#fdf6e3' } });
    expect(tokens).toEqual({ ...defaultLightTokens, bg: '#fdf6e3' });
  });
});
