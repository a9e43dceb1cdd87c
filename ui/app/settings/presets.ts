import { builtinThemePresets, completeThemeTokens, defaultThemeId, type ThemePreset } from '../../themes/tokens';
import { readStored, writeStored } from './storage';

/**
 * True for an object whose `id` and `name` are texts and whose `tokens` are
 * present and not null, false, zero or the empty text (an empty object passes).
 */
export function isThemePreset(value: unknown): value is Record<string, unknown> & { id: string; name: string } {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  const { id, name, tokens } = value as Record<string, unknown>;
  return typeof id === 'string' && typeof name === 'string' && Boolean(tokens);
}

function parsedPresetList(text: string | null): unknown[] | undefined {
  if (!text) return undefined;
  try {
    const value: unknown = JSON.parse(text);
    return Array.isArray(value) ? value : undefined;
  } catch {
    return undefined;
  }
}

function completePreset(element: Record<string, unknown> & { id: string; name: string }): ThemePreset {
  const tokens = completeThemeTokens(element.tokens);
  const dark = typeof element.dark === 'object' && element.dark !== null ? completeThemeTokens(element.dark) : { ...tokens };
  const preset: ThemePreset = { id: element.id, name: element.name, tokens, dark };
  if (element.builtin === true) preset.builtin = true;
  return preset;
}

/** Stores the whole preset list. */
export function writeThemePresets(presets: readonly ThemePreset[]): void {
  writeStored('editorThemePresets', JSON.stringify(presets));
}

/**
 * The stored editor themes, each with both variants completed. A fresh storage is
 * seeded once with the built-in presets; unreadable stored text reads as no presets.
 */
export function readThemePresets(): ThemePreset[] {
  const stored = parsedPresetList(readStored('editorThemePresets'));
  if (stored) return stored.filter(isThemePreset).map(completePreset);
  if (readStored('editorThemesSeeded') === '1') return [];
  writeStored('editorThemesSeeded', '1');
  const seeded = builtinThemePresets.map((preset) => ({ ...preset, tokens: { ...preset.tokens }, dark: { ...preset.dark } }));
  writeThemePresets(seeded);
  return seeded;
}

/**
 * Removes, once for the shared storage, the stored presets flagged built-in (a
 * choice of one of them falls back to the default theme). Runs before the store is built.
 */
export function purgeBuiltinPresets(): void {
  if (readStored('editorBuiltinsPurged') === '1') return;
  writeStored('editorBuiltinsPurged', '1');
  const stored = parsedPresetList(readStored('editorThemePresets'));
  if (!stored) return;
  const presets = stored.filter(isThemePreset);
  const purgedIds = new Set(presets.filter((preset) => preset.builtin === true).map((preset) => preset.id));
  if (purgedIds.size === 0) return;
  writeStored('editorThemePresets', JSON.stringify(presets.filter((preset) => preset.builtin !== true)));
  if (purgedIds.has(readStored('editorTheme') ?? '')) writeStored('editorTheme', defaultThemeId);
}
