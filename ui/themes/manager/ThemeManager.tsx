import { useRef, useState, type ChangeEvent, type CSSProperties } from 'react';
import { viewTranslate, type Translate } from '../../i18n';
import { Segmented } from '../../app/settingsDialog/controls';
import { useAppStore } from '../../app/store';
import { exportThemePreset } from '../themeExport';
import { importThemeFile, themeSourceLabelKeys, type ThemeSource } from '../themeFile';
import { defaultThemeId, themeTokensFor, type ThemeMode, type ThemePreset } from '../tokens';
import { duplicateThemePreset, importedThemePreset, importFailureText, newThemePreset } from './presetOps';
import { TokenEditor } from './TokenEditor';
import './themeManager.css';

/**
 * A dot of a theme's two backgrounds ringed in its accent. The colours are
 * custom properties, which the page sets one by one, so a typed colour can
 * never reach another property.
 */
function ThemeDot({ light, dark, ring }: { light: string; dark: string; ring: string }) {
  const colours = { '--dot-light': light, '--dot-dark': dark, '--dot-ring': ring } as CSSProperties;
  return <span className="theme-dot" style={colours} />;
}

function PresetEntry({
  preset,
  active,
  editing,
  t,
  onEdit,
  onDuplicate,
}: {
  preset: ThemePreset;
  active: boolean;
  editing: boolean;
  t: Translate;
  onEdit: () => void;
  onDuplicate: () => void;
}) {
  const setEditorTheme = useAppStore((s) => s.setEditorTheme);
  const remove = useAppStore((s) => s.removeEditorThemePreset);
  const reset = useAppStore((s) => s.resetEditorThemePreset);
  const drawn = { light: themeTokensFor(preset, 'light')!, dark: themeTokensFor(preset, 'dark')! };
  return (
    <div className={active ? 'theme-item active' : 'theme-item'} data-theme-id={preset.id}>
      <button type="button" className="theme-pick" onClick={() => setEditorTheme(preset.id)}>
        <ThemeDot light={drawn.light.bg} dark={drawn.dark.bg} ring={drawn.light.accent} />
        <span className="theme-name">{preset.name}</span>
        {preset.builtin && <span className="setting-desc">{t('tm.builtin')}</span>}
      </button>
      <div className="theme-actions">
        <button type="button" className="setting-button" data-action="edit" onClick={onEdit}>
          {t(editing ? 'tm.editClose' : 'tm.edit')}
        </button>
        <button type="button" className="setting-button" data-action="duplicate" onClick={onDuplicate}>
          {t('tm.duplicate')}
        </button>
        <button type="button" className="setting-button" data-action="export" onClick={() => exportThemePreset(preset)}>
          {t('tm.export')}
        </button>
        {preset.builtin && (
          <button type="button" className="setting-button" data-action="reset" title={t('tm.resetTitle')} onClick={() => reset(preset.id)}>
            {t('tm.reset')}
          </button>
        )}
        <button type="button" className="setting-button theme-del" data-action="delete" onClick={() => remove(preset.id)}>
          {t('tm.delete')}
        </button>
      </div>
    </div>
  );
}

/** The Themes section: pick, create, edit, import and export editor themes, and switch light and dark. */
export function ThemeManager() {
  const t = viewTranslate();
  const editorTheme = useAppStore((s) => s.editorTheme);
  const mode = useAppStore((s) => s.editorThemeMode);
  const presets = useAppStore((s) => s.editorThemePresets);
  const setEditorTheme = useAppStore((s) => s.setEditorTheme);
  const setMode = useAppStore((s) => s.setEditorThemeMode);
  const addPreset = useAppStore((s) => s.addEditorThemePreset);
  const updatePreset = useAppStore((s) => s.updateEditorThemePreset);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [variant, setVariant] = useState<ThemeMode>('light');
  const [error, setError] = useState<string | null>(null);
  const [source, setSource] = useState<ThemeSource | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);

  // A theme id that no preset has shows the default theme.
  const currentIndex = editorTheme === defaultThemeId ? -1 : presets.findIndex((preset) => preset.id === editorTheme);
  const defaultCurrent = currentIndex < 0;
  const editing = editingId === null ? undefined : presets.find((preset) => preset.id === editingId);
  const open = (id: string) => {
    setEditingId(id);
    setVariant(mode);
  };
  const add = (preset: ThemePreset) => {
    addPreset(preset);
    open(preset.id);
  };

  const startImport = () => {
    setError(null);
    setSource(null);
    fileInput.current?.click();
  };
  const chosen = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (!file) return;
    setError(null);
    setSource(null);
    try {
      const theme = importThemeFile(file.name, await file.text());
      add(importedThemePreset(theme));
      setSource(theme.source);
    } catch (failure) {
      setError(importFailureText(failure, t));
    }
  };

  return (
    <div className="theme-manager">
      <div className="setting-section-head">{t('tm.title')}</div>
      <div className="setting-desc">{t('tm.desc')}</div>
      <div className="setting-row" data-row="tm.mode">
        <div className="setting-label">
          <div className="setting-name">{t('tm.mode')}</div>
          <div className="setting-desc">{t('tm.mode.desc')}</div>
        </div>
        <Segmented
          options={[
            { value: 'light', label: t('tm.variantLight') },
            { value: 'dark', label: t('tm.variantDark') },
          ]}
          value={mode}
          onChange={(value) => setMode(value === 'dark' ? 'dark' : 'light')}
        />
      </div>
      <div className="theme-list">
        <div className={defaultCurrent ? 'theme-item active' : 'theme-item'} data-theme-id={defaultThemeId}>
          <button type="button" className="theme-pick" onClick={() => setEditorTheme(defaultThemeId)}>
            <ThemeDot light="#ffffff" dark="#1e1f22" ring="var(--accent)" />
            <span className="theme-name">{t('tm.defaultName')}</span>
            <span className="setting-desc">{t('tm.defaultDesc')}</span>
          </button>
        </div>
        {presets.map((preset, index) => (
          <PresetEntry
            key={`${preset.id}-${index}`}
            preset={preset}
            active={index === currentIndex}
            editing={editing === preset}
            t={t}
            onEdit={() => (editing === preset ? setEditingId(null) : open(preset.id))}
            onDuplicate={() => add(duplicateThemePreset(preset, t))}
          />
        ))}
      </div>
      <div className="theme-toolbar">
        <button type="button" className="setting-button" data-action="new" onClick={() => add(newThemePreset(t))}>
          {t('tm.newTheme')}
        </button>
        <button type="button" className="setting-button" data-action="import" title={t('tm.importHint')} onClick={startImport}>
          {t('tm.import')}
        </button>
        <input ref={fileInput} type="file" accept=".css,.json,text/css,application/json" hidden onChange={(e) => void chosen(e)} />
      </div>
      <div className="theme-import-hint">{t('tm.importHint')}</div>
      {error !== null && <div className="theme-import-error">{error}</div>}
      {source !== null && <div className="theme-import-note">{t('tm.importedAs', { source: t(themeSourceLabelKeys[source]) })}</div>}
      {editing && (
        <TokenEditor
          preset={editing}
          variant={variant}
          onVariant={setVariant}
          update={(changes) => updatePreset(editing.id, changes)}
          t={t}
        />
      )}
    </div>
  );
}
