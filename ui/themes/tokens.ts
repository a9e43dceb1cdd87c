import { isDrawableTokenValue } from './drawableValues';

/** The 25 theme tokens, in their fixed order. */
export const themeTokenKeys = [
  'bg',
  'text',
  'accent',
  'link',
  'heading',
  'strong',
  'muted',
  'codeFg',
  'codeBg',
  'codeblockBg',
  'quoteBorder',
  'quoteColor',
  'quoteBg',
  'rule',
  'tableBorder',
  'tableHeadBg',
  'tableStripe',
  'tableCodeBg',
  'check',
  'foldBg',
  'selection',
  'font',
  'headingFont',
  'quoteFont',
  'codeFont',
] as const;

export type ThemeTokenKey = (typeof themeTokenKeys)[number];

/** A colour or font stack per token, used as written; the empty text means "not set". */
export type ThemeTokens = Record<ThemeTokenKey, string>;

/** Light or dark: picks a theme's variant and the interface palette. */
export type ThemeMode = 'light' | 'dark';

/** An editor theme with its light (`tokens`) and dark variants. */
export interface ThemePreset {
  id: string;
  name: string;
  tokens: ThemeTokens;
  dark: ThemeTokens;
  builtin?: boolean;
}

/** The theme choice that follows the interface palette and the accent colour. */
export const defaultThemeId = 'default';

/** The body font when a theme sets none. */
export const defaultFontStack = "-apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, sans-serif";

function kebab(key: string): string {
  return key.replace(/[A-Z]/g, (letter) => `-${letter.toLowerCase()}`);
}

/** The CSS custom property of each token: "--ed-" and the key in kebab case. */
export const themeTokenCssVars: Readonly<Record<ThemeTokenKey, string>> = Object.fromEntries(
  themeTokenKeys.map((key) => [key, `--ed-${kebab(key)}`]),
) as Record<ThemeTokenKey, string>;

export const defaultLightTokens: Readonly<ThemeTokens> = {
  bg: '#ffffff',
  text: '#2a2a2e',
  accent: '#4a7cf0',
  link: '',
  heading: '#2a2a2e',
  strong: '#2a2a2e',
  muted: '#8a8a90',
  codeFg: '#2a2a2e',
  codeBg: 'rgba(0, 0, 0, 0.06)',
  codeblockBg: '#f6f7f9',
  quoteBorder: '#e2e2e5',
  quoteColor: '#8a8a90',
  quoteBg: 'transparent',
  rule: '#e2e2e5',
  tableBorder: '#e2e2e5',
  tableHeadBg: '#f6f7f9',
  tableStripe: '#fafbfc',
  tableCodeBg: '#f0f1f3',
  check: '#000000',
  foldBg: 'rgba(0, 0, 0, 0.05)',
  selection: 'rgba(74, 124, 240, 0.22)',
  font: defaultFontStack,
  headingFont: '',
  quoteFont: '',
  codeFont: '',
};

export const defaultDarkTokens: Readonly<ThemeTokens> = {
  bg: '#1e1f22',
  text: '#d6d6da',
  accent: '#7ea2ff',
  link: '',
  heading: '#e8e8ec',
  strong: '#e8e8ec',
  muted: '#85858d',
  codeFg: '#d6d6da',
  codeBg: 'rgba(255, 255, 255, 0.08)',
  codeblockBg: '#26272b',
  quoteBorder: '#3a3b40',
  quoteColor: '#85858d',
  quoteBg: 'transparent',
  rule: '#3a3b40',
  tableBorder: '#3a3b40',
  tableHeadBg: '#26272b',
  tableStripe: '#232428',
  tableCodeBg: '#2c2d32',
  check: '#e8e8ec',
  foldBg: 'rgba(255, 255, 255, 0.08)',
  selection: 'rgba(126, 162, 255, 0.30)',
  font: defaultFontStack,
  headingFont: '',
  quoteFont: '',
  codeFont: '',
};

/** The default theme's dark variant: the accent is left to the interface's accent colour. */
export const defaultThemeDarkTokens: Readonly<ThemeTokens> = { ...defaultDarkTokens, accent: '' };

/** The groups in which a token editor shows the tokens, each titled by its text key. */
export const themeTokenGroups: ReadonlyArray<{ readonly titleKey: string; readonly tokens: readonly ThemeTokenKey[] }> = [
  { titleKey: 'ct.group.basic', tokens: ['bg', 'text', 'accent', 'link', 'selection', 'font'] },
  { titleKey: 'ct.group.heading', tokens: ['heading', 'strong', 'muted', 'headingFont'] },
  { titleKey: 'ct.group.code', tokens: ['codeFg', 'codeBg', 'codeblockBg', 'codeFont'] },
  { titleKey: 'ct.group.quote', tokens: ['quoteBorder', 'quoteColor', 'quoteBg', 'quoteFont'] },
  {
    titleKey: 'ct.group.table',
    tokens: ['tableBorder', 'tableHeadBg', 'tableStripe', 'tableCodeBg', 'rule', 'check', 'foldBg'],
  },
];

/** The text key that labels a token in the token editor. */
export function tokenLabelKey(key: ThemeTokenKey): string {
  return `ct.${key}`;
}

/** The presets that ship with the program; seeded once into the stored list. */
export const builtinThemePresets: readonly ThemePreset[] = [];

/**
 * A full token record: the light defaults, with every token that the given record
 * sets to a non-empty text. Other keys, and values that are not texts, are ignored.
 */
export function completeThemeTokens(partial: unknown): ThemeTokens {
  const tokens: ThemeTokens = { ...defaultLightTokens };
  if (typeof partial !== 'object' || partial === null) return tokens;
  for (const key of themeTokenKeys) {
    const value: unknown = Object.hasOwn(partial, key) ? (partial as Record<string, unknown>)[key] : undefined;
    if (typeof value === 'string' && value !== '') tokens[key] = value;
  }
  return tokens;
}

/** `tokens` with every value the style sheets may not draw (a colour token that is no colour) replaced by `defaults`' value; empty values stay. */
function drawableTokens(tokens: Readonly<ThemeTokens>, defaults: Readonly<ThemeTokens>): ThemeTokens {
  const drawable = { ...tokens };
  for (const key of themeTokenKeys) {
    const value: unknown = tokens[key];
    if (typeof value !== 'string') drawable[key] = defaults[key];
    else if (value !== '' && !isDrawableTokenValue(key, value)) drawable[key] = defaults[key];
  }
  return drawable;
}

/**
 * The tokens a view shows: the preset's variant for the mode, where a value
 * that is not a colour (or, for a font, not a family list) falls back to the
 * mode's default; without a preset, the default theme's (none in light mode).
 */
export function themeTokensFor(preset: ThemePreset | undefined, mode: ThemeMode): ThemeTokens | undefined {
  if (preset) return mode === 'dark' ? drawableTokens(preset.dark, defaultDarkTokens) : drawableTokens(preset.tokens, defaultLightTokens);
  return mode === 'dark' ? { ...defaultThemeDarkTokens } : undefined;
}

/** The chosen preset, the first with that id; none for the default theme or an id no preset has. */
export function findThemePreset(presets: readonly ThemePreset[], themeId: string): ThemePreset | undefined {
  if (themeId === defaultThemeId) return undefined;
  return presets.find((preset) => preset.id === themeId);
}

/**
 * The custom properties of a token record, in token order; empty tokens, and
 * values the style sheets may not draw, give no property.
 */
export function tokensToCssVars(tokens: Readonly<ThemeTokens> | undefined): Record<string, string> {
  const vars: Record<string, string> = {};
  if (!tokens) return vars;
  for (const key of themeTokenKeys) {
    const value: unknown = tokens[key];
    if (typeof value === 'string' && value !== '' && isDrawableTokenValue(key, value)) vars[themeTokenCssVars[key]] = value;
  }
  return vars;
}
