import { useEffect, useMemo, useState } from 'react';
import type { Translate } from '../../i18n';
import { PressedTitleButton } from '../../app/PressedTitleButton';
import { formatFontStack, genericFontFamilies, isMissingFont, listSystemFonts, parseFontStack } from '../fontStack';

export interface FontStackPickerProps {
  /** The font-stack text. */
  value: string;
  /** Called with the new font-stack text. */
  onChange: (value: string) => void;
  t: Translate;
}

/** The installed font families, once the host has answered; none before. */
function useSystemFonts(): string[] {
  const [fonts, setFonts] = useState<string[]>([]);
  useEffect(() => {
    let shown = true;
    void listSystemFonts().then((names) => shown && setFonts(names));
    return () => {
      shown = false;
    };
  }, []);
  return fonts;
}

/** Edits a font stack one family per row, each chosen from the generic and the installed families. */
export function FontStackPicker({ value, onChange, t }: FontStackPickerProps) {
  const fonts = useSystemFonts();
  const installed = useMemo(() => new Set(fonts.map((name) => name.toLowerCase())), [fonts]);
  const families = parseFontStack(value);
  const change = (next: string[]) => onChange(formatFontStack(next));

  return (
    <div className="font-stack">
      {families.map((family, index) => {
        const missing = isMissingFont(family, installed);
        const own = !(genericFontFamilies as readonly string[]).includes(family) && !fonts.includes(family);
        return (
          <div className="font-stack-row" key={index}>
            <select
              className={missing ? 'font-select missing' : 'font-select'}
              value={family}
              onChange={(e) => change(families.map((name, i) => (i === index ? e.target.value : name)))}
            >
              {own && <option value={family}>{missing ? `${family} (${t('tm.fontMissing')})` : family}</option>}
              <optgroup label={t('tm.fontGroupGeneric')}>
                {genericFontFamilies.map((name) => (
                  <option key={name} value={name}>
                    {name}
                  </option>
                ))}
              </optgroup>
              {fonts.length > 0 && (
                <optgroup label={t('tm.fontGroupLocal')}>
                  {fonts.map((name) => (
                    <option key={name} value={name} style={{ fontFamily: formatFontStack([name]) }}>
                      {name}
                    </option>
                  ))}
                </optgroup>
              )}
            </select>
            <PressedTitleButton
              className="font-stack-del"
              title={t('tm.fontRemove')}
              aria-label={t('tm.fontRemove')}
              onClick={() => change(families.filter((_, i) => i !== index))}
            >
              ×
            </PressedTitleButton>
          </div>
        );
      })}
      <button type="button" className="font-stack-add" onClick={() => change([...families, fonts[0] ?? 'sans-serif'])}>
        {t('tm.fontAdd')}
      </button>
    </div>
  );
}
