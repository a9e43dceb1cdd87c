import { readStored, writeStored } from '../app/settings/storage';
import { formatMessage, type MessageParams } from './format';
import { builtinLocales, englishTable, type Locale } from './locale';
import { readLocaleList, writeLocaleList } from './localeFile';

// The window's language state; built once at start, before the application store.
let customLocales: Locale[] = [];
let current = 'en';

/** The built-in languages followed by the custom ones; a custom one takes the place of an entry with its code. */
export function availableLocales(): Locale[] {
  const list: Locale[] = [...builtinLocales];
  for (const locale of customLocales) {
    const index = list.findIndex((entry) => entry.code === locale.code);
    if (index >= 0) list[index] = locale;
    else list.push(locale);
  }
  return list;
}

/** A copy of the custom language list. */
export function listCustomLocales(): Locale[] {
  return [...customLocales];
}

// The list is stored first and kept in memory only once storage took it, so
// a refused write leaves the window's language list as it was.
function storeCustomLocales(list: Locale[]): void {
  writeStored('customLocales', writeLocaleList(list));
  customLocales = list;
}

/**
 * Adds a language at the end of the custom list, replacing any with its code, and stores
 * the list; a refused write is thrown and leaves the list as it was.
 */
export function saveCustomLocale(locale: Locale): Locale {
  storeCustomLocales([...customLocales.filter((entry) => entry.code !== locale.code), locale]);
  return locale;
}

/** Removes the custom languages with this code and stores the list; a refused write leaves the list as it was. */
export function deleteCustomLocale(code: string): void {
  storeCustomLocales(customLocales.filter((entry) => entry.code !== code));
}

/** The code of the current language. */
export function currentLanguage(): string {
  return current;
}

/** Makes a code current and stores it; the code is not checked. */
export function applyLanguage(code: string): void {
  current = code;
  writeStored('language', code);
}

function storedLanguageIfAvailable(): string | undefined {
  const stored = readStored('language');
  if (!stored) return undefined;
  return availableLocales().some((locale) => locale.code === stored) ? stored : undefined;
}

function primaryPart(tag: string): string {
  return tag.split('-', 1)[0] ?? '';
}

function systemLanguageTag(): string {
  return globalThis.navigator?.language ?? '';
}

/**
 * The language to start with: the stored one when it is available, else the first
 * available language matching the system language wholly or by its primary part, else "en".
 */
export function detectLanguage(systemLanguage: string = systemLanguageTag()): string {
  const stored = storedLanguageIfAvailable();
  if (stored !== undefined) return stored;
  const system = systemLanguage.toLowerCase();
  const systemPrimary = primaryPart(system);
  const match = availableLocales().find(({ code }) => {
    const lower = code.toLowerCase();
    return lower === system || primaryPart(lower) === systemPrimary;
  });
  return match?.code ?? 'en';
}

/** Reads the custom languages and chooses the current one; runs once when a window starts. */
export function startLocalization(systemLanguage?: string): void {
  customLocales = readLocaleList(readStored('customLocales'));
  current = detectLanguage(systemLanguage);
}

/** Re-reads the custom list and takes the stored language when it is available (after another window wrote them). */
export function reloadLocales(): void {
  customLocales = readLocaleList(readStored('customLocales'));
  const stored = storedLanguageIfAvailable();
  if (stored !== undefined) current = stored;
}

/** A text in the given language, else in English, else the key itself; placeholders filled from params. */
export function translateIn(code: string, key: string, params?: MessageParams): string {
  const messages = availableLocales().find((locale) => locale.code === code)?.messages ?? englishTable;
  const text = messages.get(key) ?? englishTable.get(key) ?? key;
  return formatMessage(text, params);
}

/** A text in the current language; for plain code. */
export function translate(key: string, params?: MessageParams): string {
  return translateIn(current, key, params);
}
