import { useRef, useState, type ChangeEvent } from 'react';
import { availableLocales, viewTranslate } from '../../i18n';
import { useAppStore } from '../store';
import { Segmented, Select } from './controls';
import { exportLanguageTemplate, importLanguageFile } from './languageFile';
import { RowFrame } from './RowFrame';

/** The language list, the language-file buttons and the last import's failure. */
export function LanguageRow() {
  const t = viewTranslate();
  const language = useAppStore((s) => s.language);
  const customLocales = useAppStore((s) => s.customLocales);
  const setLanguage = useAppStore((s) => s.setLanguage);
  const addCustomLocale = useAppStore((s) => s.addCustomLocale);
  const removeCustomLocale = useAppStore((s) => s.removeCustomLocale);
  const [error, setError] = useState<string | null>(null);
  const input = useRef<HTMLInputElement>(null);

  const locales = availableLocales();
  const custom = customLocales.some((locale) => locale.code === language);

  const chosen = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (!file) return;
    setError(null);
    void importLanguageFile(file, addCustomLocale).then(setError);
  };

  const buttons = [
    { value: 'add', label: t('settings.language.add') },
    { value: 'export', label: t('settings.language.exportTemplate') },
    ...(custom ? [{ value: 'remove', label: t('settings.language.remove') }] : []),
  ];
  const press = (value: string | number) => {
    if (value === 'add') input.current?.click();
    else if (value === 'export') void exportLanguageTemplate();
    else removeCustomLocale(language);
  };

  return (
    <>
      <RowFrame labelKey="settings.language">
        <Select
          options={locales.map((locale) => ({ value: locale.code, label: locale.name }))}
          value={language}
          onChange={(code) => setLanguage(String(code))}
        />
      </RowFrame>
      <div className="setting-row setting-row-buttons" data-row="settings.language.files">
        <Segmented options={buttons} value={null} onChange={press} />
        <input ref={input} type="file" accept=".json,application/json" hidden onChange={chosen} />
      </div>
      {error !== null && <div className="theme-import-error">{error}</div>}
    </>
  );
}
