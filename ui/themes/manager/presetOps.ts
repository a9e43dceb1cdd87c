// The theme manager's operations on presets, apart from their drawing.
import type { Translate } from '../../i18n';
import { newPresetId, ThemeImportError, type ImportedTheme } from '../themeFile';
import { defaultDarkTokens, defaultLightTokens, type ThemePreset } from '../tokens';

/** A new preset with the default looks. */
export function newThemePreset(t: Translate): ThemePreset {
  return { id: newPresetId(), name: t('tm.newThemeName'), tokens: { ...defaultLightTokens }, dark: { ...defaultDarkTokens } };
}

/** A copy of `source` under a new id, named "<name> copy"; never built-in. */
export function duplicateThemePreset(source: ThemePreset, t: Translate): ThemePreset {
  return { id: newPresetId(), name: `${source.name} ${t('tm.copySuffix')}`, tokens: { ...source.tokens }, dark: { ...source.dark } };
}

/** The preset an imported theme becomes. */
export function importedThemePreset(theme: ImportedTheme): ThemePreset {
  return { id: newPresetId(), name: theme.name, tokens: theme.tokens, dark: theme.dark };
}

/** The error line of a failed import. */
export function importFailureText(error: unknown, t: Translate): string {
  let text: string;
  if (error instanceof ThemeImportError) text = t(error.reason === 'NOT_QUILLORA_JSON' ? 'tm.importQLInvalid' : 'tm.importUnknown');
  else text = (error instanceof Error ? error.message : typeof error === 'string' ? error : '') || t('tm.readError');
  return t('tm.importFailed', { error: text });
}
