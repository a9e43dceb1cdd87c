import type { Translate } from '../../i18n';
import { Segmented } from '../../app/settingsDialog/controls';
import type { ThemePresetChanges } from '../../app/store/types';
import { isFontTokenKey } from '../drawableValues';
import { colorInputValue } from '../themeFile';
import { themeTokenGroups, tokenLabelKey, type ThemeMode, type ThemePreset, type ThemeTokenKey } from '../tokens';
import { FontStackPicker } from './FontStackPicker';

export interface TokenEditorProps {
  preset: ThemePreset;
  /** The variant being edited; the editor's mode is not changed by it. */
  variant: ThemeMode;
  onVariant: (variant: ThemeMode) => void;
  update: (changes: ThemePresetChanges) => void;
  t: Translate;
}

/** The name and every token of one variant of a preset; each change is stored as typed. */
export function TokenEditor({ preset, variant, onVariant, update, t }: TokenEditorProps) {
  const tokens = variant === 'dark' ? preset.dark : preset.tokens;
  const setToken = (key: ThemeTokenKey, value: string) => update(variant === 'dark' ? { dark: { [key]: value } } : { tokens: { [key]: value } });
  const copyOther = () => update(variant === 'dark' ? { dark: { ...preset.tokens } } : { tokens: { ...preset.dark } });

  return (
    <div className="token-editor" data-preset={preset.id}>
      <div className="setting-row">
        <div className="setting-label">
          <div className="setting-name">{t('tm.themeName')}</div>
        </div>
        <input
          type="text"
          className="setting-text"
          data-field="name"
          value={preset.name}
          onChange={(e) => update({ name: e.target.value })}
        />
      </div>
      <div className="token-variant-bar">
        <Segmented
          options={[
            { value: 'light', label: t('tm.variantLight') },
            { value: 'dark', label: t('tm.variantDark') },
          ]}
          value={variant}
          onChange={(value) => onVariant(value === 'dark' ? 'dark' : 'light')}
        />
        <button type="button" className="setting-button token-variant-copy" onClick={copyOther}>
          {t(variant === 'dark' ? 'tm.copyFromLight' : 'tm.copyFromDark')}
        </button>
      </div>
      {themeTokenGroups.map((group) => (
        <div className="token-group" key={group.titleKey}>
          <div className="setting-section-head">{t(group.titleKey)}</div>
          {group.tokens.map((key) => (
            <div className="token-row" key={key} data-token={key}>
              <span className="token-label">{t(tokenLabelKey(key))}</span>
              {isFontTokenKey(key) ? (
                <FontStackPicker value={tokens[key]} onChange={(value) => setToken(key, value)} t={t} />
              ) : (
                <>
                  <input
                    type="color"
                    className="token-color"
                    title={t('tm.pickColor')}
                    value={colorInputValue(tokens[key])}
                    onChange={(e) => setToken(key, e.target.value)}
                  />
                  <input
                    type="text"
                    className="setting-text token-text"
                    spellCheck={false}
                    value={tokens[key]}
                    placeholder={key === 'link' ? t('tm.linkPlaceholder') : undefined}
                    onChange={(e) => setToken(key, e.target.value)}
                  />
                </>
              )}
            </div>
          ))}
        </div>
      ))}
    </div>
  );
}
