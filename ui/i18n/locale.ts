import { builtinRows, englishRows } from './tables';

/** One interface language. Messages are a Map so that no key reaches an object's prototype. */
export interface Locale {
  readonly code: string;
  readonly name: string;
  readonly messages: ReadonlyMap<string, string>;
}

/** The English table: every known key with its text, in table order. */
export const englishTable: ReadonlyMap<string, string> = new Map(englishRows);

function tableOf(code: string): ReadonlyMap<string, string> {
  return new Map(builtinRows.get(code) ?? []);
}

/** The four built-in languages, in the order of the language list and of detection. */
export const builtinLocales: readonly Locale[] = [
  { code: 'en', name: 'English', messages: englishTable },
  { code: 'ko', name: '한국어', messages: tableOf('ko') },
  { code: 'ja', name: '日本語', messages: tableOf('ja') },
  { code: 'zh', name: '中文 (简体)', messages: tableOf('zh') },
];
