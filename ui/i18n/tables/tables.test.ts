import { describe, expect, it } from 'vitest';
import { placeholderNames } from '../format';
import { builtinRows, englishRows } from '.';

const english = new Map(englishRows);
const englishKeys = englishRows.map(([key]) => key);
const translated = (['ko', 'ja', 'zh'] as const).map((code) => [code, builtinRows.get(code) ?? []] as const);
const familyOf = (key: string) => key.split('.', 1)[0];

/** The keys that the Japanese and Chinese tables leave to English. */
const absentInJapaneseAndChinese = [
  'settings.section.stickers', 'stk.enable', 'stk.enable.desc', 'stk.density', 'stk.density.desc', 'stk.minSpace',
  'stk.minSpace.desc', 'stk.library', 'stk.library.desc', 'stk.empty', 'stk.add', 'stk.remove', 'stk.full',
  'stk.notImage', 'stk.readError', 'stk.quota', 'settings.showBanner', 'settings.showBanner.desc',
  'settings.checkboxConfetti', 'settings.checkboxConfetti.desc', 'settings.checkboxRipple',
  'settings.checkboxRipple.desc', 'settings.checkboxShake', 'settings.checkboxShake.desc',
  'settings.checkboxFireworks', 'settings.checkboxFireworks.desc', 'settings.statusBar', 'settings.statusBar.desc',
  'settings.statusBarChars', 'settings.statusBarChars.desc', 'settings.statusBarWords',
  'settings.statusBarWords.desc', 'settings.statusBarReadTime', 'settings.statusBarReadTime.desc',
  'settings.statusBarTasks', 'settings.statusBarTasks.desc', 'status.chars', 'status.words', 'status.readTime',
  'status.tasks', 'tm.fontAdd', 'tm.fontRemove', 'tm.fontMissing', 'tm.fontGroupGeneric', 'tm.fontGroupLocal',
];

/** The texts that every language shows as English does; Korean also keeps the English name of a new document. */
const identicalInAllLanguages = ['settings.imageDir.placeholder', 'tm.srcQuillora', 'tm.srcTypora', 'tm.srcObsidian'];
const identicalByLanguage: Record<string, readonly string[]> = {
  ko: [...identicalInAllLanguages, 'app.untitled'],
  ja: identicalInAllLanguages,
  zh: identicalInAllLanguages,
};

/** Names that stay in English letters, and the marks a translation must copy as they stand. */
const namesInEnglishLetters = /\b(?:Quillora|Ambrevale|Typora|Obsidian|Pandoc|Canvas|Tree|Windows)\b/g;
const copiedMarks = /`[^`\n]+`|https?:\/\/[^\s]+|\b(?:Ctrl|Alt|Shift)\+[A-Z0-9]\b|\bEsc\b|\^\{id\}|\[\^\{id\}\]/g;
const matches = (text: string, pattern: RegExp) => [...text.matchAll(pattern)].map((match) => match[0]).sort();

/** The scripts a text of each language may not hold: another language's letters. */
const foreignScript: Record<string, RegExp> = {
  ko: /[\p{Script=Hiragana}\p{Script=Katakana}]/u,
  ja: /\p{Script=Hangul}/u,
  zh: /[\p{Script=Hangul}\p{Script=Hiragana}\p{Script=Katakana}]/u,
};
const ownScript: Record<string, RegExp> = {
  ko: /\p{Script=Hangul}/u,
  ja: /[\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Han}]/u,
  zh: /\p{Script=Han}/u,
};

/** Rows each language keeps word for word as they stand, exempt from the typography rules below. */
const keptAsTheyStand: Record<string, readonly string[]> = { zh: ['update.available', 'update.ready'] };

/** A text without its code marks and its bracketed shortcuts, which keep ASCII brackets in every language. */
const prose = (text: string) => text.replace(/`[^`\n]+`/g, '').replace(/\((?:(?:Ctrl|Alt|Shift)\+[A-Z0-9]|Esc)\)/g, '');

const japaneseLetter = '[\\p{Script=Hiragana}\\p{Script=Katakana}\\p{Script=Han}ー]';

/** Faults of typography and wording, by language: no row of that table may show one in its prose. */
const typographyFaults: ReadonlyArray<readonly [code: string, fault: string, pattern: RegExp]> = [
  ['zh', 'half-width brackets', /[()]/],
  ['zh', 'single dashes', /(?<!—)—(?!—)/],
  ['ja', 'Latin middle dots', /·/],
  ['ja', 'blanks between two Japanese letters', new RegExp(`${japaneseLetter} (?=${japaneseLetter})`, 'u')],
  ['ja', 'half-width question marks after Japanese', new RegExp(`${japaneseLetter}\\?`, 'u')],
  ['zh', 'half-width question marks after Chinese', /\p{Script=Han}\?/u],
  ['ja', '"フラワー" where flowers are "花"', /フラワー/],
  ['ko', '"자식" where child nodes are "하위"', /자식/],
];

describe('the English table', () => {
  it('holds 470 distinct keys in the families and sizes of the key list, then the file-safety and map-build texts', () => {
    expect(english.size).toBe(481);
    expect(englishRows).toHaveLength(481);
    expect(englishKeys[480]).toBe('rf.building');
    expect(englishKeys.slice(470, 480)).toEqual(['file.saveFailed', 'file.invalidText', 'file.saveInvalidText', 'file.closeConfirm', 'frontmatter.fenceLine', 'file.changedOnDisk', 'file.reloadFromDisk', 'file.keepMine', 'settings.storageFull', 'file.isFolder']);
    const sizes = new Map<string, number>();
    for (const [key] of englishRows) sizes.set(familyOf(key) ?? '', (sizes.get(familyOf(key) ?? '') ?? 0) + 1);
    expect(Object.fromEntries(sizes)).toEqual({
      menu: 7, file: 27, import: 2, export: 5, edit: 9, find: 13, para: 14, format: 7, view: 7, docs: 4,
      linkdlg: 22, theme: 5, help: 4, about: 18, update: 26, app: 3, tab: 3, split: 1, common: 1,
      frontmatter: 4, mobile: 11, settings: 118, toggle: 2, stk: 15, fx: 37, startMode: 2, checkboxShape: 3,
      status: 4, mind: 1, dir: 6, fill: 3, edge: 3, tm: 40, ct: 30, rf: 4, editor: 3, footnote: 1, anchor: 3,
      image: 2, pandoc: 10, starter: 1,
    });
  });

  it('keeps the table order: menus and dialogs, then the settings dialog, then themes, editor and conversion', () => {
    const at = (index: number) => englishRows[index]?.[0];
    expect([at(0), at(182), at(183), at(375), at(376), at(469)]).toEqual([
      'menu.file', 'mobile.deleteNode', 'settings.title', 'settings.lineEnding.crlf', 'tm.title', 'starter.doc',
    ]);
    const keys = englishRows.map(([key]) => key);
    expect(keys.indexOf('import.doc')).toBe(keys.indexOf('file.import') + 1);
    expect(keys.indexOf('file.notFound')).toBe(keys.indexOf('anchor.emptyLine') + 1);
    expect(keys.indexOf('mind.flowers')).toBe(keys.indexOf('settings.colorful.desc') + 1);
  });

  it('writes ellipses and dashes as single characters', () => {
    for (const [, text] of englishRows) expect(text).not.toContain('...');
    for (const key of ['file.open', 'file.saveAs', 'file.print', 'file.settings', 'theme.manage', 'update.check', 'settings.language.add', 'stk.add']) {
      expect(english.get(key)).toMatch(/[^.]…$/);
    }
    expect(english.get('update.ready')).toBe('{v} downloaded — restart to install.');
    expect(english.get('update.notes')).toBe('What’s new');
  });

  it('uses {pad} twice, only in the starter document', () => {
    const padded = englishRows.filter(([, text]) => text.includes('{pad}'));
    expect(padded.map(([key, text]) => [key, placeholderNames(text)])).toEqual([['starter.doc', ['pad', 'pad']]]);
  });
});

describe('the translated tables', () => {
  it.each(translated)('%s holds only English keys, each once', (_, rows) => {
    const keys = rows.map(([key]) => key);
    expect(new Set(keys).size).toBe(keys.length);
    expect(keys.filter((key) => !english.has(key))).toEqual([]);
  });

  it.each(translated)('%s keeps exactly the placeholders and line breaks of each English row', (_, rows) => {
    for (const [key, text] of rows) {
      const source = english.get(key) ?? '';
      expect([key, placeholderNames(text)]).toEqual([key, placeholderNames(source)]);
      expect([key, text.split('\n').length]).toEqual([key, source.split('\n').length]);
    }
  });

  it.each(translated.filter(([code]) => code !== 'ko'))('%s lacks the keys left to English', (_, rows) => {
    const keys = new Set(rows.map(([key]) => key));
    expect(absentInJapaneseAndChinese.filter((key) => keys.has(key))).toEqual([]);
  });

  it.each(translated)('%s shows the folder hint and the theme-format names as in English', (_, rows) => {
    const table = new Map(rows);
    for (const key of ['settings.imageDir.placeholder', 'tm.srcQuillora', 'tm.srcTypora', 'tm.srcObsidian']) {
      expect(table.get(key)).toBe(english.get(key));
    }
  });
});

describe('the translations', () => {
  it.each(translated)('%s holds the English keys in the English order, but for those left to English', (code, rows) => {
    const expected = code === 'ko' ? englishKeys : englishKeys.filter((key) => !absentInJapaneseAndChinese.includes(key));
    expect(rows.map(([key]) => key)).toEqual(expected);
  });

  it.each(translated)('%s translates every text but the listed ones and those without letters', (code, rows) => {
    const sameAsEnglish = rows.filter(([key, text]) => text === english.get(key) && /\p{L}/u.test(text));
    expect(sameAsEnglish.map(([key]) => key).sort()).toEqual([...(identicalByLanguage[code] ?? [])].sort());
  });

  it.each(translated)('%s writes its translated texts in its own script', (code, rows) => {
    const identical = new Set(identicalByLanguage[code]);
    const translatedTexts = rows.filter(([key, text]) => !identical.has(key) && /\p{L}/u.test(text));
    expect(translatedTexts.filter(([, text]) => !ownScript[code]?.test(text))).toEqual([]);
    expect(rows.filter(([, text]) => foreignScript[code]?.test(text))).toEqual([]);
  });

  it.each(translated)('%s ends a text with "…" exactly where English does, never with three full stops', (_, rows) => {
    const mismatched = rows.filter(([key, text]) => text.endsWith('…') !== (english.get(key) ?? '').endsWith('…'));
    expect(mismatched).toEqual([]);
    expect(rows.filter(([, text]) => text.includes('...'))).toEqual([]);
  });

  it.each(typographyFaults)('%s shows no %s', (code, _, pattern) => {
    const kept = new Set(keptAsTheyStand[code]);
    const rows = (builtinRows.get(code) ?? []).filter(([key]) => !kept.has(key));
    expect(rows.length).toBeGreaterThan(400);
    expect(rows.filter(([, text]) => pattern.test(prose(text)))).toEqual([]);
  });

  it.each(translated)('%s sets no more dashes in a row than English does', (_, rows) => {
    const dashes = (text: string) => text.match(/—+/g)?.length ?? 0;
    expect(rows.filter(([key, text]) => dashes(text) > dashes(english.get(key) ?? ''))).toEqual([]);
  });

  it.each(translated)('%s keeps the names in English letters, the shortcuts, code marks and addresses', (_, rows) => {
    for (const [key, text] of rows) {
      const source = english.get(key) ?? '';
      expect([key, matches(text, copiedMarks)]).toEqual([key, matches(source, copiedMarks)]);
      const names = new Set(matches(source, namesInEnglishLetters));
      expect([key, [...names].filter((name) => !text.includes(name))]).toEqual([key, []]);
    }
  });
});
