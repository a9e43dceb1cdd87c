// The language fields of the store follow the localization runtime, which
// keeps the current language and the custom languages of the window.
import { applyLanguage, deleteCustomLocale, listCustomLocales, saveCustomLocale } from '../../i18n';
import { patch } from './patch';
import type { GetState, LanguageActions, SetState } from './types';

export function languageActions(set: SetState, get: GetState): LanguageActions {
  return {
    setLanguage: (code) => {
      applyLanguage(code);
      set((s) => patch(s, { language: code }));
    },

    addCustomLocale: (locale) => {
      saveCustomLocale(locale);
      applyLanguage(locale.code);
      set(() => ({ customLocales: listCustomLocales(), language: locale.code }));
    },

    removeCustomLocale: (code) => {
      deleteCustomLocale(code);
      let language = get().language;
      if (language === code) {
        language = 'en';
        applyLanguage(language);
      }
      set(() => ({ customLocales: listCustomLocales(), language }));
    },
  };
}
