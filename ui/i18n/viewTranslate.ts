import type { MessageParams } from './format';
import type { Locale } from './locale';
import { currentLanguage, listCustomLocales, translateIn } from './runtime';

/** The translate function that components receive. */
export type Translate = (key: string, params?: MessageParams) => string;

/** The store's two language fields, as a component reads them. */
export interface LanguageFields {
  readonly language: string;
  readonly customLocales: readonly Locale[];
}

/**
 * A component hook that reads the store's `language` and `customLocales` and
 * subscribes the component to both, so a change of either renders it again.
 */
export type LanguageFieldsHook = () => LanguageFields;

// Until the application store connects its hook, components follow the runtime without subscribing.
let useLanguageFields: LanguageFieldsHook = () => ({
  language: currentLanguage(),
  customLocales: listCustomLocales(),
});

/** Connects `viewTranslate` to the application store; called once when the store is built. */
export function connectViewTranslate(hook: LanguageFieldsHook): void {
  useLanguageFields = hook;
}

/** The translate hook for components: texts in the store's language, re-rendered when it or the custom languages change. */
export function viewTranslate(): Translate {
  const { language } = useLanguageFields();
  return (key, params) => translateIn(language, key, params);
}
