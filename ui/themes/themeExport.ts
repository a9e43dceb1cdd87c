// Exporting a preset: its theme file is offered as a download, and the host
// asks the user where to save it.
import { themeExportFileName, themeFileText } from './themeFile';
import type { ThemePreset } from './tokens';

/** Starts the download of a preset's theme file. */
export function exportThemePreset(preset: Pick<ThemePreset, 'name' | 'tokens' | 'dark'>): void {
  const url = URL.createObjectURL(new Blob([themeFileText(preset)], { type: 'application/json' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = themeExportFileName(preset.name);
  link.click();
  URL.revokeObjectURL(url);
}
