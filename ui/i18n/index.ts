export { formatMessage, placeholderNames, type MessageParams } from './format';
export { builtinLocales, englishTable, type Locale } from './locale';
export { invalidLocaleFileMessage, localeTemplate, parseLocaleFile } from './localeFile';
export {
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
export {
  connectViewTranslate,
  viewTranslate,
  type LanguageFields,
  type LanguageFieldsHook,
  type Translate,
} from './viewTranslate';
