// The program's own theme file and the import of any theme file: its own
// JSON, or a stylesheet of Typora or Obsidian.
import { recognizeStylesheet } from './import/stylesheet';
import type { SheetReader } from './import/records';
import { cssomSheetReader } from './import/sheetReader';
import { completeThemeTokens, themeTokenKeys, type ThemePreset, type ThemeTokens } from './tokens';

/** The editor a theme file was written for. */
export type ThemeSource = 'quillora' | 'typora' | 'obsidian';

/** The text key of each source's name. */
export const themeSourceLabelKeys: Readonly<Record<ThemeSource, string>> = {
  quillora: 'tm.srcQuillora',
  typora: 'tm.srcTypora',
  obsidian: 'tm.srcObsidian',
};

/** A theme read from a file. */
export interface ImportedTheme {
  name: string;
  tokens: ThemeTokens;
  dark: ThemeTokens;
  source: ThemeSource;
}

export type ThemeImportReason = 'NOT_QUILLORA_JSON' | 'UNRECOGNIZED';

/** Why a file gave no theme: its reason is also its message. */
export class ThemeImportError extends Error {
  override readonly name = 'ThemeImportError';
  constructor(readonly reason: ThemeImportReason) {
    super(reason);
  }
}

/** The ending of the program's own theme files. */
export const themeFileSuffix = '.qltheme.json';

/** A theme's name from its file's name: without ".qltheme.json", ".json" or ".css", trimmed. */
export function themeNameFromFileName(fileName: string): string {
  return fileName.replace(/(\.qltheme\.json|\.json|\.css)$/i, '').trim();
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null;

function readThemeJson(text: string, fallbackName: string): ImportedTheme {
  let file: unknown;
  try {
    file = JSON.parse(text);
  } catch {
    throw new ThemeImportError('NOT_QUILLORA_JSON');
  }
  if (!isObject(file) || file.quillora_theme !== 1 || !isObject(file.tokens)) throw new ThemeImportError('NOT_QUILLORA_JSON');
  const tokens = completeThemeTokens(file.tokens);
  return {
    name: typeof file.name === 'string' && file.name !== '' ? file.name : fallbackName,
    tokens,
    dark: isObject(file.dark) ? completeThemeTokens(file.dark) : { ...tokens },
    source: 'quillora',
  };
}

/**
 * Reads a theme file: the program's own JSON when the text starts with "{",
 * else a Typora or Obsidian stylesheet. Fails with a `ThemeImportError`.
 */
export function importThemeFile(fileName: string, text: string, reader: SheetReader = cssomSheetReader): ImportedTheme {
  const fallbackName = themeNameFromFileName(fileName) || 'Imported theme';
  if (text.trimStart().startsWith('{')) return readThemeJson(text, fallbackName);
  const theme = recognizeStylesheet(text, reader);
  if (!theme) throw new ThemeImportError('UNRECOGNIZED');
  return { name: fallbackName, ...theme };
}

const orderedTokens = (tokens: Readonly<ThemeTokens>) => Object.fromEntries(themeTokenKeys.map((key) => [key, tokens[key]]));

/** The theme file of a preset: JSON with two-space indentation. */
export function themeFileText(preset: Pick<ThemePreset, 'name' | 'tokens' | 'dark'>): string {
  return JSON.stringify(
    { quillora_theme: 1, name: preset.name, tokens: orderedTokens(preset.tokens), dark: orderedTokens(preset.dark) },
    null,
    2,
  );
}

/**
 * The file name a preset is exported under. Only ASCII letters, digits, "_",
 * "-" and the space are kept (other white space would not survive a file name
 * either), the ends are trimmed, and a name left empty becomes "theme", so a
 * file is never hidden by a leading dot.
 */
export function themeExportFileName(name: string): string {
  const kept = name.replace(/[^A-Za-z0-9_ -]/g, '_').trim();
  return `${kept || 'theme'}${themeFileSuffix}`;
}

let presetCounter = 0;

/** A new preset id: "t", the time in base 36, and a counter of this page in base 36. */
export function newPresetId(now: number = Date.now()): string {
  return `t${now.toString(36)}${(presetCounter++).toString(36)}`;
}

/** The colour input's value for a token: the token when it is "#" and six hex digits, else white. */
export function colorInputValue(token: string): string {
  const trimmed = token.trim();
  return /^#[0-9a-f]{6}$/i.test(trimmed) ? trimmed : '#ffffff';
}
