import { describe, expect, it } from 'vitest';
import type { SheetReader, StyleRules, ThemeVariables } from './import/records';
import {
  colorInputValue,
  importThemeFile,
  newPresetId,
  ThemeImportError,
  themeExportFileName,
  themeFileText,
  themeNameFromFileName,
} from './themeFile';
import { defaultDarkTokens, defaultLightTokens, themeTokenKeys } from './tokens';

/** A reader that gives fixed records whatever the text. */
function readerOf(rules: Partial<StyleRules> = {}, vars: Partial<ThemeVariables> = {}): SheetReader {
  return {
    readStyleRules: () => ({ rules: [], rootVars: {}, ...rules }),
    readThemeVariables: () => ({ global: {}, light: {}, dark: {}, ...vars }),
  };
}

const noSheet = readerOf();
const reasonOf = (fileName: string, text: string, reader = noSheet) => {
  try {
    importThemeFile(fileName, text, reader);
  } catch (error) {
    return error instanceof ThemeImportError ? [error.name, error.reason, error.message] : error;
  }
  return 'imported';
};

describe('importThemeFile: the own theme file', () => {
  it('takes the name, completes both variants and drops unknown keys', () => {
    const text = JSON.stringify({
      quillora_theme: 1,
      name: 'Paper',
      tokens: { bg: '#fdf6e3', unknown: 'x' },
      dark: { bg: '#002b36', text: '' },
      extra: true,
    });
    const theme = importThemeFile('ignored.qltheme.json', `  \n${text}`);
    expect(theme).toEqual({
      name: 'Paper',
      tokens: { ...defaultLightTokens, bg: '#fdf6e3' },
      dark: { ...defaultLightTokens, bg: '#002b36' },
      source: 'quillora',
    });
  });

  it.each([
    ['Solar.QLTHEME.json', { quillora_theme: 1, tokens: { bg: '#111111' } }, 'Solar'],
    [' spaced .json', { quillora_theme: 1, name: '', tokens: {} }, 'spaced'],
    ['.qltheme.json', { quillora_theme: 1, name: 7, tokens: {} }, 'Imported theme'],
  ])('%j without a usable name is named %j, its dark a copy of its light', (fileName, file, name) => {
    const theme = importThemeFile(fileName, JSON.stringify(file));
    expect(theme.name).toBe(name);
    expect(theme.dark).toEqual(theme.tokens);
    expect(theme.dark).not.toBe(theme.tokens);
  });

  it.each([
    ['{', 'a.css'],
    ['{ "quillora_theme": 1, ', 'a.json'],
    ['{"quillora_theme":"1","tokens":{}}', 'a.qltheme.json'],
    ['{"quillora_theme":2,"tokens":{}}', 'a.qltheme.json'],
    ['{"quillora_theme":1,"tokens":null}', 'a.qltheme.json'],
    ['{"quillora_theme":1,"tokens":"bg"}', 'a.qltheme.json'],
    ['{"quillora_theme":1}', 'a.qltheme.json'],
  ])('%j fails as not a theme file (%s), never read as a stylesheet', (text, fileName) => {
    const sheet = readerOf({ rootVars: { '--bg-color': '#000000', '--text-color': '#eeeeee' } });
    expect(reasonOf(fileName, text, sheet)).toEqual(['ThemeImportError', 'NOT_QUILLORA_JSON', 'NOT_QUILLORA_JSON']);
  });
});

describe('importThemeFile: stylesheets', () => {
  it('a Typora sheet is named after its file', () => {
    const reader = readerOf({ rootVars: { '--bg-color': '#fdf6e3', '--text-color': '#333333' } });
    const theme = importThemeFile('Solarized Light.CSS', ':root{}', reader);
    expect(theme).toMatchObject({ name: 'Solarized Light', source: 'typora', tokens: { bg: '#fdf6e3', text: '#333333' } });
    expect(theme.dark).toEqual(theme.tokens);
  });

  it('an Obsidian sheet with only a dark block keeps the light defaults', () => {
    const reader = readerOf({}, { dark: { '--background-primary': '#202020', '--text-normal': '#dddddd' } });
    const theme = importThemeFile('.css', '.theme-dark{}', reader);
    expect(theme.name).toBe('Imported theme');
    expect(theme.source).toBe('obsidian');
    expect(theme.tokens).toEqual(defaultLightTokens);
    expect(theme.dark).toMatchObject({ bg: '#202020', text: '#dddddd' });
  });

  it('a sheet changing one token only is no theme', () => {
    const reader = readerOf({ rootVars: { '--bg-color': '#fdf6e3' } }, { global: { '--background-primary': '#fdf6e3' } });
    expect(reasonOf('a.css', ':root{--bg-color:#fdf6e3}', reader)).toEqual(['ThemeImportError', 'UNRECOGNIZED', 'UNRECOGNIZED']);
  });
});

describe('file names', () => {
  it.each([
    ['Paper.qltheme.json', 'Paper'],
    ['Paper.QLTheme.JSON', 'Paper'],
    ['night.json', 'night'],
    ['  dusk.css', 'dusk'],
    ['a.css.json', 'a.css'],
    ['theme.txt', 'theme.txt'],
    ['.css', ''],
  ])('%j names the theme %j', (fileName, name) => {
    expect(themeNameFromFileName(fileName)).toBe(name);
  });

  it.each([
    ['My/theme', 'My_theme.qltheme.json'],
    ['Café noir', 'Caf_ noir.qltheme.json'],
    ['a-b_c 1', 'a-b_c 1.qltheme.json'],
    ['tab\there\nnew', 'tab_here_new.qltheme.json'],
    ['no\u00a0break', 'no_break.qltheme.json'],
    ['  padded  ', 'padded.qltheme.json'],
    ['   ', 'theme.qltheme.json'],
    ['', 'theme.qltheme.json'],
    ['.hidden', '_hidden.qltheme.json'],
  ])('%j exports as %j', (name, fileName) => {
    expect(themeExportFileName(name)).toBe(fileName);
  });
});

describe('the exported file', () => {
  it('writes the four members in order, every token in token order, and reads back equal', () => {
    const tokens = { ...defaultLightTokens, bg: '#fdf6e3' };
    const shuffled = Object.fromEntries([...themeTokenKeys].reverse().map((key) => [key, tokens[key]])) as typeof tokens;
    const text = themeFileText({ name: 'My/theme', tokens: shuffled, dark: { ...defaultDarkTokens } });
    const file = JSON.parse(text);
    expect(Object.keys(file)).toEqual(['quillora_theme', 'name', 'tokens', 'dark']);
    expect(Object.keys(file.tokens)).toEqual([...themeTokenKeys]);
    expect(text.split('\n')[1]).toBe('  "quillora_theme": 1,');
    expect(importThemeFile('My_theme.qltheme.json', text)).toEqual({ name: 'My/theme', tokens, dark: defaultDarkTokens, source: 'quillora' });
  });
});

describe('small helpers', () => {
  it.each([
    ['#A0b1C2', '#A0b1C2'],
    [' #123456 ', '#123456'],
    ['#fff', '#ffffff'],
    ['rgb(1, 2, 3)', '#ffffff'],
    ['#1234567', '#ffffff'],
    ['', '#ffffff'],
  ])('the colour input shows %j as %j', (token, shown) => {
    expect(colorInputValue(token)).toBe(shown);
  });

  it('preset ids carry the time and a running counter in base 36', () => {
    const first = newPresetId(36 ** 3);
    const second = newPresetId(36 ** 3);
    expect(first).toMatch(/^t1000[0-9a-z]+$/);
    expect(second).not.toBe(first);
    expect(parseInt(second.slice(5), 36)).toBe(parseInt(first.slice(5), 36) + 1);
  });
});
