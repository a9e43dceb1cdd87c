import { englishRows } from './tables';
import { englishTable, type Locale } from './locale';

/** The failure of a language file without the right shape; the same in every language. */
export const invalidLocaleFileMessage = 'Invalid language file: need { code, name, messages }';

interface LocaleShape {
  code: string;
  name: string;
  messages: object;
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function hasLocaleShape(value: unknown, allowArrayMessages: boolean): value is LocaleShape {
  if (!isPlainObject(value)) return false;
  const { code, name, messages } = value;
  if (typeof code !== 'string' || typeof name !== 'string') return false;
  if (typeof messages !== 'object' || messages === null) return false;
  return allowArrayMessages || !Array.isArray(messages);
}

/** The own entries of a JSON value's messages whose values are texts. */
function textEntries(messages: object): Array<[string, string]> {
  if (Array.isArray(messages)) return [];
  return Object.entries(messages).filter((entry): entry is [string, string] => typeof entry[1] === 'string');
}

/**
 * Reads a language file. Fails with the JSON reader's message or with
 * `invalidLocaleFileMessage`; keeps only texts of known keys.
 */
export function parseLocaleFile(text: string): Locale {
  const value: unknown = JSON.parse(text.startsWith('\uFEFF') ? text.slice(1) : text);
  if (!hasLocaleShape(value, true)) throw new Error(invalidLocaleFileMessage);
  const code = value.code.trim();
  const name = value.name.trim() || code;
  const messages = new Map(textEntries(value.messages).filter(([key]) => englishTable.has(key)));
  return { code, name, messages };
}

/** The translation template: a language file holding the whole English table in its order. */
export function localeTemplate(): string {
  const template = { code: 'xx', name: 'My language', messages: Object.fromEntries(englishRows) };
  return JSON.stringify(template, null, 2);
}

/**
 * Reads the stored list of custom languages. Text that is not a JSON array
 * gives an empty list; elements without the shape of a language file are skipped.
 */
export function readLocaleList(text: string | null): Locale[] {
  let value: unknown;
  try {
    value = JSON.parse(text ?? '[]');
  } catch {
    return [];
  }
  if (!Array.isArray(value)) return [];
  return value
    .filter((element) => hasLocaleShape(element, false))
    .map(({ code, name, messages }) => ({ code, name, messages: new Map(textEntries(messages)) }));
}

/** The stored form of the custom list: a JSON array without indentation. */
export function writeLocaleList(locales: readonly Locale[]): string {
  return JSON.stringify(
    locales.map(({ code, name, messages }) => ({ code, name, messages: Object.fromEntries(messages) })),
  );
}
