import { describe, expect, it } from 'vitest';
import { englishTable } from './locale';
import { invalidLocaleFileMessage, localeTemplate, parseLocaleFile, readLocaleList, writeLocaleList } from './localeFile';
import { englishRows } from './tables';

const file = (value: unknown) => JSON.stringify(value);

describe('parseLocaleFile', () => {
  it('keeps only the texts of known keys', () => {
    const locale = parseLocaleFile(
      file({
        code: 'fr',
        name: 'Français',
        messages: { 'menu.file': 'Fichier', 'no.such.key': 'x', 'menu.edit': 3, 'menu.view': { t: 'x' }, 'menu.help': null },
      }),
    );
    expect([...locale.messages]).toEqual([['menu.file', 'Fichier']]);
  });

  it('keeps texts that look like markup as they are', () => {
    const locale = parseLocaleFile(file({ code: 'fr', name: 'F', messages: { 'menu.file': '<img src=x onerror=alert(1)>' } }));
    expect(locale.messages.get('menu.file')).toBe('<img src=x onerror=alert(1)>');
  });

  it('never lets a member name reach an object prototype', () => {
    const text = '{"code":"fr","name":"F","messages":{"__proto__":{"polluted":"yes"},"toString":"x","constructor":"y"}}';
    const locale = parseLocaleFile(text);
    expect(locale.messages.size).toBe(0);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });

  it.each<[string, unknown, { code: string; name: string; texts: number }]>([
    ['a code and a name with blanks', { code: ' fr ', name: '   ', messages: {} }, { code: 'fr', name: 'fr', texts: 0 }],
    ['a code in capitals', { code: 'KO', name: ' Mine ', messages: {} }, { code: 'KO', name: 'Mine', texts: 0 }],
    ['an empty code', { code: '  ', name: '', messages: {} }, { code: '', name: '', texts: 0 }],
    ['messages as an array', { code: 'fr', name: 'F', messages: ['Fichier'] }, { code: 'fr', name: 'F', texts: 0 }],
    ['extra members', { code: 'fr', name: 'F', messages: { 'menu.file': 'F' }, author: 'me' }, { code: 'fr', name: 'F', texts: 1 }],
  ])('accepts %s', (_, value, expected) => {
    const { code, name, messages } = parseLocaleFile(file(value));
    expect({ code, name, texts: messages.size }).toEqual(expected);
  });

  it('drops a leading byte-order mark', () => {
    expect(parseLocaleFile(`\uFEFF${file({ code: 'fr', name: 'F', messages: {} })}`).code).toBe('fr');
  });

  it.each<[string, string]>([
    ['a JSON array', '[]'],
    ['null', 'null'],
    ['a text', '"fr"'],
    ['no messages', file({ code: 'fr', name: 'F' })],
    ['null messages', file({ code: 'fr', name: 'F', messages: null })],
    ['text messages', file({ code: 'fr', name: 'F', messages: 'x' })],
    ['a numeric code', file({ code: 7, name: 'F', messages: {} })],
    ['a wrong code member', file({ lang: 'fr', name: 'F', messages: {} })],
    ['no name', file({ code: 'fr', messages: {} })],
  ])('refuses %s with the shape message', (_, text) => {
    expect(() => parseLocaleFile(text)).toThrow(new Error(invalidLocaleFileMessage));
  });

  it('fails on text that is not JSON with the JSON reader’s own error', () => {
    expect(() => parseLocaleFile('{code: fr}')).toThrow(SyntaxError);
  });
});

describe('localeTemplate', () => {
  const template = localeTemplate();
  const lines = template.split('\n');

  it('starts with the code and the name, indented by two spaces', () => {
    expect(lines.slice(0, 4)).toEqual(['{', '  "code": "xx",', '  "name": "My language",', '  "messages": {']);
    expect(lines[4]).toBe('    "menu.file": "File",');
    expect(template.endsWith('\n  }\n}')).toBe(true);
  });

  it('holds the whole English table in its order, characters unescaped', () => {
    const parsed = JSON.parse(template) as { messages: Record<string, string> };
    expect(Object.entries(parsed.messages)).toEqual(englishRows.map(([key, text]) => [key, text]));
    expect(template).toContain('"file.open": "Open…"');
    expect(template).toContain('"tm.importFailed": "Import failed: {error}"');
    expect(template).toContain('"file.notFound": "File not found:\\n{path}"');
    expect(template).not.toMatch(/\\u[0-9a-f]{4}/i);
  });

  it('reads back as a language with every English text', () => {
    expect(parseLocaleFile(template).messages).toEqual(englishTable);
  });
});

describe('the stored custom list', () => {
  it.each<[string, string | null, string[]]>([
    ['absent', null, []],
    ['not JSON', 'damaged', []],
    ['not an array', '{"code":"fr","name":"F","messages":{}}', []],
    [
      'mixed elements',
      '[1,null,{"code":"fr","name":"F","messages":{}},{"code":2,"name":"X","messages":{}},{"code":"de","name":"D"},{"code":"it","name":"I","messages":[]},{"code":"ko","name":"K","messages":{}}]',
      ['fr', 'ko'],
    ],
  ])('%s reads as the expected languages', (_, text, codes) => {
    expect(readLocaleList(text).map(({ code }) => code)).toEqual(codes);
  });

  it('is written without indentation, members in the order code, name, messages, and reads back', () => {
    const locales = [{ code: 'fr', name: 'Français', messages: new Map([['menu.file', 'Fichier']]) }];
    const text = writeLocaleList(locales);
    expect(text).toBe('[{"code":"fr","name":"Français","messages":{"menu.file":"Fichier"}}]');
    expect(readLocaleList(text)).toEqual(locales);
  });
});
