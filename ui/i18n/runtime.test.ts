import { beforeEach, describe, expect, it } from 'vitest';
import { storeSettings, useMemoryStorage } from '../app/settings/testStorage';
import type { Locale } from './locale';
import {
  applyLanguage,
  availableLocales,
  currentLanguage,
  deleteCustomLocale,
  detectLanguage,
  listCustomLocales,
  reloadLocales,
  saveCustomLocale,
  startLocalization,
  translate,
  translateIn,
} from './runtime';

const storage = useMemoryStorage();

const locale = (code: string, messages: Record<string, string> = {}, name = code): Locale => ({
  code,
  name,
  messages: new Map(Object.entries(messages)),
});
const storedLocales = (...locales: Array<{ code: string; name: string; messages: object }>) =>
  JSON.stringify(locales);
const listed = () => availableLocales().map(({ code, name }) => `${code}:${name}`);

beforeEach(() => startLocalization('en-US'));

describe('translateIn', () => {
  it.each<[string, string, string]>([
    ['en', 'file.saveAs', 'Save as…'],
    ['ja', 'settings.language', '言語'],
    ['ja', 'stk.enable', 'Random stickers'],
    ['zh', 'status.chars', '{count} chars'],
    ['ko', 'status.chars', '{count}자'],
    ['xx', 'settings.language', 'Language'],
    ['JA', 'settings.language', 'Language'],
    ['en', 'no.such.key', 'no.such.key'],
    ['ja', 'no.such.key', 'no.such.key'],
    ['en', '__proto__', '__proto__'],
    ['ko', 'toString', 'toString'],
    ['ja', 'constructor', 'constructor'],
    ['en', 'hasOwnProperty', 'hasOwnProperty'],
  ])('in %s, %s reads %j', (code, key, expected) => {
    expect(translateIn(code, key)).toBe(expected);
  });

  it('fills placeholders in the chosen language', () => {
    expect(translateIn('ko', 'status.tasks', { done: 2, total: 5 })).toBe('작업 2/5');
    expect(translateIn('en', 'file.notFound', { path: '/a/$&.md' })).toBe('File not found:\n/a/$&.md');
  });

  it('shows a text that a custom language maps to the empty text as empty', () => {
    saveCustomLocale(locale('fr', { 'menu.file': '' }));
    expect(translateIn('fr', 'menu.file')).toBe('');
    expect(translateIn('fr', 'menu.edit')).toBe('Edit');
  });

  it('uses a custom language in place of the built-in one with its code, wholly', () => {
    saveCustomLocale(locale('ja', { 'menu.file': 'ファイル' }));
    expect(translateIn('ja', 'menu.file')).toBe('ファイル');
    expect(translateIn('ja', 'settings.language')).toBe('Language');
  });
});

describe('translate', () => {
  it('follows the current language', () => {
    applyLanguage('ja');
    expect(translate('about.oss.count', { n: 3 })).toBe('3 個のパッケージ');
    applyLanguage('gone');
    expect(translate('about.oss.count', { n: 3 })).toBe('3 packages');
  });
});

describe('the language list', () => {
  it('lists the built-in languages, then custom ones; a custom one takes the place of its code', () => {
    expect(listed()).toEqual(['en:English', 'ko:한국어', 'ja:日本語', 'zh:中文 (简体)']);
    saveCustomLocale(locale('fr', {}, 'Français'));
    saveCustomLocale(locale('ko', {}, 'Mein Koreanisch'));
    expect(listed()).toEqual(['en:English', 'ko:Mein Koreanisch', 'ja:日本語', 'zh:中文 (简体)', 'fr:Français']);
    deleteCustomLocale('ko');
    expect(listed()).toEqual(['en:English', 'ko:한국어', 'ja:日本語', 'zh:中文 (简体)', 'fr:Français']);
  });

  it('moves a re-imported language to the end and stores the list each time', () => {
    saveCustomLocale(locale('fr', { 'menu.file': 'Fichier' }, 'Français'));
    saveCustomLocale(locale('de', {}, 'Deutsch'));
    saveCustomLocale(locale('fr', { 'menu.file': 'Fich.' }, 'Français 2'));
    expect(listCustomLocales().map(({ code }) => code)).toEqual(['de', 'fr']);
    expect(storage().getItem('quillora.customLocales')).toBe(
      storedLocales(
        { code: 'de', name: 'Deutsch', messages: {} },
        { code: 'fr', name: 'Français 2', messages: { 'menu.file': 'Fich.' } },
      ),
    );
  });

  it('hands out copies of the custom list', () => {
    saveCustomLocale(locale('fr'));
    listCustomLocales().pop();
    expect(listCustomLocales()).toHaveLength(1);
  });

  it('leaves the list as it was when storage refuses the write', () => {
    saveCustomLocale(locale('de'));
    storage().refuseWrites = true;
    expect(() => saveCustomLocale(locale('fr'))).toThrow(DOMException);
    expect(() => deleteCustomLocale('de')).toThrow(DOMException);
    expect(listCustomLocales().map(({ code }) => code)).toEqual(['de']);
    expect(availableLocales().map(({ code }) => code)).not.toContain('fr');
    expect(currentLanguage()).toBe('en');
  });
});

describe('detectLanguage', () => {
  it.each<[string, Record<string, string | null>, string]>([
    ['ko-KR', {}, 'ko'],
    ['en-GB', {}, 'en'],
    ['zh-Hant-TW', {}, 'zh'],
    ['JA', {}, 'ja'],
    ['pt-BR', {}, 'en'],
    ['', {}, 'en'],
    ['ko_KR', {}, 'en'],
    ['pt-BR', { customLocales: storedLocales({ code: 'pt-PT', name: 'Português', messages: {} }) }, 'pt-PT'],
    ['pt-BR', { customLocales: storedLocales({ code: 'pt', name: 'Português', messages: {} }) }, 'pt'],
    ['zh-tw', { customLocales: storedLocales({ code: 'zh-TW', name: '繁體', messages: {} }) }, 'zh'],
    ['ko-KR', { language: 'ja' }, 'ja'],
    ['ko-KR', { language: 'xx' }, 'ko'],
    ['ko-KR', { language: '' }, 'ko'],
    ['en-US', { language: 'pt', customLocales: storedLocales({ code: 'pt', name: 'P', messages: {} }) }, 'pt'],
  ])('with the system language %j and %j gives %s', (system, stored, expected) => {
    storeSettings(storage(), stored);
    startLocalization(system);
    expect(currentLanguage()).toBe(expected);
    expect(detectLanguage(system)).toBe(expected);
  });

  it('stores nothing for a detected language; applying one stores the bare code', () => {
    startLocalization('ko-KR');
    expect(storage().snapshot()).toEqual({});
    applyLanguage('ko');
    expect(storage().snapshot()).toEqual({ 'quillora.language': 'ko' });
  });
});

describe('reloadLocales', () => {
  it('takes the custom list and the language that another window stored', () => {
    storeSettings(storage(), {
      customLocales: storedLocales({ code: 'fr', name: 'Français', messages: { 'menu.file': 'Fichier' } }),
      language: 'fr',
    });
    reloadLocales();
    expect(currentLanguage()).toBe('fr');
    expect(translate('menu.file')).toBe('Fichier');
  });

  it('keeps the current language when the stored one is not available', () => {
    applyLanguage('ja');
    storeSettings(storage(), { language: 'fr', customLocales: 'damaged' });
    reloadLocales();
    expect(currentLanguage()).toBe('ja');
    expect(listCustomLocales()).toEqual([]);
  });
});
