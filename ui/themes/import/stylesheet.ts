// Recognising a theme stylesheet of another Markdown editor (Typora or
// Obsidian) and turning it into the two variants of a theme.
import { defaultDarkTokens, defaultLightTokens, themeTokenKeys, type ThemeTokens } from '../tokens';
import { obsidianVariants } from './obsidian';
import type { SheetReader } from './records';
import { tokensFromTyporaRules } from './typora';

/** A theme found in a stylesheet, and the editor it was written for. */
export interface StylesheetTheme {
  readonly tokens: ThemeTokens;
  readonly dark: ThemeTokens;
  readonly source: 'typora' | 'obsidian';
}

/** How many tokens must differ from the light defaults for a sheet to count as a theme. */
export const minChangedTokens = 2;

type Markers = ReadonlyArray<readonly [RegExp, number]>;

export const typoraMarkers: Markers = [
  [/#write\b/, 6],
  [/\.md-fences\b/, 4],
  [/#typora-source\b/, 4],
  [/\.cm-s-inner\b/, 3],
  [/\.md-task-list-item\b/, 2],
  [/--bg-color\b/, 2],
  [/--text-color\b/, 2],
  [/--md-char-color\b/, 2],
  [/--select-text-bg-color\b/, 2],
  [/--side-bar-bg-color\b/, 2],
  [/--control-text-color\b/, 1],
  [/--primary-color\b/, 1],
];

export const obsidianMarkers: Markers = [
  [/\.theme-dark\b/, 6],
  [/\.theme-light\b/, 6],
  [/--background-primary\b/, 4],
  [/--text-normal\b/, 4],
  [/\.markdown-preview-view\b/, 3],
  [/\.cm-s-obsidian\b/, 3],
  [/\.workspace-leaf\b/, 2],
  [/--interactive-accent\b/, 2],
  [/--text-muted\b/, 2],
  [/--background-modifier-/, 2],
  [/--code-background\b/, 1],
  [/--blockquote-border-color\b/, 1],
];

const markerScore = (text: string, markers: Markers) =>
  markers.reduce((sum, [pattern, weight]) => sum + (pattern.test(text) ? weight : 0), 0);

/** How strongly a stylesheet looks like each editor's theme; comments do not count. */
export function scoreThemeFlavor(text: string): { typora: number; obsidian: number } {
  const bare = text.replace(/\/\*[\s\S]*?(\*\/|$)/g, '');
  return { typora: markerScore(bare, typoraMarkers), obsidian: markerScore(bare, obsidianMarkers) };
}

/** How many tokens differ from the light defaults. */
export function countChangedTokens(tokens: Readonly<ThemeTokens>): number {
  return themeTokenKeys.filter((key) => tokens[key] !== defaultLightTokens[key]).length;
}

/** The sheet read as a Typora theme; none when it changes too few tokens. */
export function tryTyporaTheme(text: string, reader: SheetReader): StylesheetTheme | undefined {
  const tokens = tokensFromTyporaRules(reader.readStyleRules(text));
  if (countChangedTokens(tokens) < minChangedTokens) return undefined;
  return { tokens, dark: { ...tokens }, source: 'typora' };
}

/** The sheet read as an Obsidian theme; none without variables or when no variant changes enough. */
export function tryObsidianTheme(text: string, reader: SheetReader): StylesheetTheme | undefined {
  const variants = obsidianVariants(reader.readThemeVariables(text));
  if (variants.length === 0) return undefined;
  const counts = (tokens: ThemeTokens) => countChangedTokens(tokens) >= minChangedTokens;
  const only = variants.find((v) => v.variant === 'default');
  if (only) return counts(only.tokens) ? { tokens: { ...only.tokens }, dark: { ...only.tokens }, source: 'obsidian' } : undefined;
  if (!variants.some((v) => counts(v.tokens))) return undefined;
  const light = variants.find((v) => v.variant === 'light');
  const dark = variants.find((v) => v.variant === 'dark');
  return {
    tokens: { ...(light?.tokens ?? defaultLightTokens) },
    dark: { ...(dark?.tokens ?? defaultDarkTokens) },
    source: 'obsidian',
  };
}

/** The theme in a stylesheet, tried first as the editor it looks more like (Obsidian on a tie); none when neither reading finds one. */
export function recognizeStylesheet(text: string, reader: SheetReader): StylesheetTheme | undefined {
  const score = scoreThemeFlavor(text);
  const attempts = score.obsidian >= score.typora ? [tryObsidianTheme, tryTyporaTheme] : [tryTyporaTheme, tryObsidianTheme];
  for (const attempt of attempts) {
    const theme = attempt(text, reader);
    if (theme) return theme;
  }
  return undefined;
}
