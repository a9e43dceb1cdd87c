import { describe, expect, it } from 'vitest';
import { defaultDarkTokens, defaultLightTokens } from '../tokens';
import type { SheetReader, StyleRules, ThemeVariables } from './records';
import { countChangedTokens, recognizeStylesheet, scoreThemeFlavor, tryObsidianTheme } from './stylesheet';

function readerOf(rules: Partial<StyleRules>, vars: Partial<ThemeVariables>): SheetReader {
  return {
    readStyleRules: () => ({ rules: [], rootVars: {}, ...rules }),
    readThemeVariables: () => ({ global: {}, light: {}, dark: {}, ...vars }),
  };
}

describe('scoreThemeFlavor', () => {
  it.each([
    ['#write p{} #write a{} .md-fences{}', { typora: 10, obsidian: 0 }],
    ['.theme-dark{--background-primary:#000;--background-modifier-border:#111;--background-modifier-hover:#222}', { typora: 0, obsidian: 12 }],
    ['/* #write .theme-dark */ body{}', { typora: 0, obsidian: 0 }],
    ['#writer{} --bg-colors{}', { typora: 0, obsidian: 0 }],
    [':root{--bg-color:#fff;--text-color:#000;--primary-color:red}', { typora: 5, obsidian: 0 }],
  ])('%j scores %j', (text, score) => {
    expect(scoreThemeFlavor(text)).toEqual(score);
  });
});

describe('recognising a stylesheet', () => {
  const typoraRules: Partial<StyleRules> = { rootVars: { '--bg-color': '#fdf6e3', '--text-color': '#333333' } };
  const obsidianVars: Partial<ThemeVariables> = { global: { '--background-primary': '#202020', '--text-normal': '#dddddd' } };
  const both = readerOf(typoraRules, obsidianVars);

  it.each([
    ['', 'obsidian'],
    ['#write{}', 'typora'],
    ['.theme-light{}', 'obsidian'],
    ['#write{} .theme-light{}', 'obsidian'],
    ['#write{} .md-fences{} .theme-light{}', 'typora'],
  ])('%j is tried first as %s', (text, source) => {
    expect(recognizeStylesheet(text, both)?.source).toBe(source);
  });

  it('falls back to the other reading when the first finds nothing', () => {
    expect(recognizeStylesheet('', readerOf(typoraRules, {}))?.source).toBe('typora');
    expect(recognizeStylesheet('#write{}', readerOf({}, obsidianVars))?.source).toBe('obsidian');
    expect(recognizeStylesheet('#write{}', readerOf({}, {}))).toBeUndefined();
  });

  it('counts tokens that differ from the light defaults by their text', () => {
    expect(countChangedTokens(defaultLightTokens)).toBe(0);
    expect(countChangedTokens({ ...defaultLightTokens, bg: '#FFFFFF', link: 'blue' })).toBe(2);
  });

  it.each([
    ['a dark block alone', { dark: { '--background-primary': '#000000', '--text-normal': '#eeeeee' } }, defaultLightTokens, { bg: '#000000' }],
    ['a light block alone', { light: { '--background-primary': '#fefefe', '--text-normal': '#111111' } }, { bg: '#fefefe' }, defaultDarkTokens],
  ])('%s gives that block and the defaults of the other mode', (_name, vars, light, dark) => {
    const theme = tryObsidianTheme('', readerOf({}, vars));
    expect(theme?.tokens).toMatchObject(light);
    expect(theme?.dark).toMatchObject(dark);
  });

  it('blocks that each change one token are no theme', () => {
    const vars = { light: { '--text-selection': '#ff0000' }, dark: { '--blockquote-background-color': '#0000ff' } };
    expect(tryObsidianTheme('', readerOf({}, vars))).toBeUndefined();
    expect(tryObsidianTheme('', readerOf({}, { ...vars, dark: { ...vars.dark, '--hr-color': '#00ff00' } }))?.source).toBe('obsidian');
  });
});
