import { describe, expect, it } from 'vitest';
import { defaultLightTokens } from '../../themes/tokens';
import { isThemePreset, purgeBuiltinPresets, readThemePresets } from './presets';
import { storeSettings, useMemoryStorage } from './testStorage';

const storage = useMemoryStorage();

describe('isThemePreset', () => {
  it.each<[string, unknown, boolean]>([
    ['tokens as an empty object', { id: 'a', name: 'A', tokens: {} }, true],
    ['tokens as a text', { id: 'a', name: 'A', tokens: 'x' }, true],
    ['tokens null', { id: 'a', name: 'A', tokens: null }, false],
    ['tokens false', { id: 'a', name: 'A', tokens: false }, false],
    ['tokens zero', { id: 'a', name: 'A', tokens: 0 }, false],
    ['tokens empty text', { id: 'a', name: 'A', tokens: '' }, false],
    ['no tokens', { id: 'a', name: 'A' }, false],
    ['a numeric id', { id: 1, name: 'A', tokens: {} }, false],
    ['no name', { id: 'a', tokens: {} }, false],
    ['null', null, false],
    ['an array', ['a', 'A', {}], false],
  ])('%s: %s', (_, value, expected) => {
    expect(isThemePreset(value)).toBe(expected);
  });
});

describe('readThemePresets', () => {
  it('seeds a fresh storage once with the (empty) built-in list', () => {
    expect(readThemePresets()).toEqual([]);
    expect(storage().snapshot()).toEqual({
      'quillora.editorThemesSeeded': '1',
      'quillora.editorThemePresets': '[]',
    });
    storage().removeItem('quillora.editorThemePresets');
    expect(readThemePresets()).toEqual([]);
    expect(storage().snapshot()).toEqual({ 'quillora.editorThemesSeeded': '1' });
  });

  it('leaves an unparsable list untouched once seeded', () => {
    storeSettings(storage(), { editorThemesSeeded: '1', editorThemePresets: '[{' });
    expect(readThemePresets()).toEqual([]);
    expect(storage().getItem('quillora.editorThemePresets')).toBe('[{');
  });

  it('keeps valid presets and completes both variants, writing nothing', () => {
    const stored = JSON.stringify([
      { id: 'dusk', name: 'Dusk', tokens: { bg: '#101010', junk: 'x' } },
      { id: 'bad', name: 'Bad', tokens: null },
      { id: 'sea', name: 'Sea', tokens: { bg: '#eef' }, dark: { bg: '#001', text: 5 }, builtin: true },
    ]);
    storeSettings(storage(), { editorThemePresets: stored });
    const before = storage().snapshot();
    const duskTokens = { ...defaultLightTokens, bg: '#101010' };
    expect(readThemePresets()).toEqual([
      { id: 'dusk', name: 'Dusk', tokens: duskTokens, dark: duskTokens },
      {
        id: 'sea',
        name: 'Sea',
        tokens: { ...defaultLightTokens, bg: '#eef' },
        dark: { ...defaultLightTokens, bg: '#001' },
        builtin: true,
      },
    ]);
    expect(storage().snapshot()).toEqual(before);
  });
});

describe('purgeBuiltinPresets', () => {
  const preset = (id: string, builtin?: boolean) => ({ id, name: id, tokens: {}, ...(builtin ? { builtin } : {}) });

  it('removes presets flagged built-in once, and resets a theme choice that named one', () => {
    storeSettings(storage(), {
      editorThemePresets: JSON.stringify([preset('A', true), preset('B'), { id: 'X' }, preset('C', true)]),
      editorTheme: 'C',
    });
    purgeBuiltinPresets();
    expect(JSON.parse(storage().getItem('quillora.editorThemePresets') ?? '')).toEqual([preset('B')]);
    expect(storage().getItem('quillora.editorTheme')).toBe('default');
    expect(storage().getItem('quillora.editorBuiltinsPurged')).toBe('1');

    storeSettings(storage(), { editorThemePresets: JSON.stringify([preset('D', true)]), editorTheme: 'D' });
    purgeBuiltinPresets();
    expect(JSON.parse(storage().getItem('quillora.editorThemePresets') ?? '')).toEqual([preset('D', true)]);
    expect(storage().getItem('quillora.editorTheme')).toBe('D');
  });

  it.each<[string, Record<string, string | null>]>([
    ['no presets', {}],
    ['an unparsable list', { editorThemePresets: '[{' }],
    ['a list without built-in presets', { editorThemePresets: JSON.stringify([preset('B'), { id: 'X' }]), editorTheme: 'B' }],
  ])('with %s only sets its marker', (_, stored) => {
    storeSettings(storage(), stored);
    const before = storage().snapshot();
    purgeBuiltinPresets();
    expect(storage().snapshot()).toEqual({ ...before, 'quillora.editorBuiltinsPurged': '1' });
  });

  it('keeps a theme choice that names a surviving preset', () => {
    storeSettings(storage(), { editorThemePresets: JSON.stringify([preset('A', true), preset('B')]), editorTheme: 'B' });
    purgeBuiltinPresets();
    expect(storage().getItem('quillora.editorTheme')).toBe('B');
  });
});
