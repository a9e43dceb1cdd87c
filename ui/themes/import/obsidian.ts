// The Obsidian reading of a theme stylesheet: its variables, per mode, mapped
// onto the theme tokens.
import { completeThemeTokens, type ThemeTokens } from '../tokens';
import type { ThemeVariables, VariableMap } from './records';
import { resolveVarRefsNested } from './varRefs';

/** The tokens one map of Obsidian variables gives; the light defaults fill the rest. */
export function tokensFromObsidianVars(vars: Readonly<VariableMap>): ThemeTokens {
  const first = (...names: string[]): string => {
    for (const name of names) {
      const raw = vars[name] ?? '';
      if (raw === '') continue;
      const value = resolveVarRefsNested(raw, vars);
      if (value !== '' && !value.includes('var(')) return value;
    }
    return '';
  };
  const or = (...values: string[]) => values.find((value) => value !== '') ?? '';

  const background = first('--background-primary', '--background-primary-alt');
  const text = first('--text-normal', '--text-editor', '--text-default');
  const hue = [first('--accent-h'), first('--accent-s'), first('--accent-l')];
  const accent = or(
    first('--interactive-accent', '--text-accent', '--link-color'),
    hue.every((part) => part !== '') ? `hsl(${hue.join(', ')})` : '',
  );
  const secondary = first('--background-secondary', '--background-secondary-alt');
  const border = first('--background-modifier-border', '--divider-color');
  const code = first('--code-background', '--background-secondary');
  const muted = first('--text-muted', '--text-faint');

  return completeThemeTokens({
    bg: background,
    text,
    accent,
    link: first('--link-color', '--link-external-color', '--text-accent'),
    heading: or(first('--h1-color', '--inline-title-color', '--heading-color', '--text-title-h1'), text),
    strong: or(first('--bold-color', '--text-bold'), text),
    muted: or(muted, text),
    codeFg: or(first('--code-normal', '--text-normal'), text),
    codeBg: code,
    codeblockBg: or(code, secondary),
    quoteBorder: or(first('--blockquote-border-color', '--quote-opening-modifier'), accent, border),
    quoteColor: or(first('--blockquote-color'), muted),
    quoteBg: first('--blockquote-background-color'),
    rule: or(first('--hr-color'), border),
    tableBorder: or(first('--table-border-color'), border),
    tableHeadBg: or(first('--table-header-background'), secondary),
    tableStripe: or(first('--table-row-alt-background', '--table-row-even-background', '--background-secondary-alt'), secondary),
    tableCodeBg: code,
    check: or(first('--checkbox-color', '--checkbox-marker-color'), accent),
    foldBg: or(secondary, code),
    selection: first('--text-selection'),
    font: first('--font-text', '--font-text-theme'),
    headingFont: first('--font-headings', '--h1-font', '--header-font'),
    codeFont: first('--font-monospace', '--font-monospace-theme'),
  });
}

/** One mode's look of an Obsidian theme; "default" when the sheet does not tell the modes apart. */
export interface ThemeVariant {
  readonly variant: 'light' | 'dark' | 'default';
  readonly tokens: ThemeTokens;
}

/** The variants that a sheet's variable maps give; none at all when the sheet defines no variable. */
export function obsidianVariants({ global, light, dark }: ThemeVariables): ThemeVariant[] {
  const variants: ThemeVariant[] = [];
  if (Object.keys(light).length > 0) variants.push({ variant: 'light', tokens: tokensFromObsidianVars({ ...global, ...light }) });
  if (Object.keys(dark).length > 0) variants.push({ variant: 'dark', tokens: tokensFromObsidianVars({ ...global, ...dark }) });
  if (variants.length === 0 && Object.keys(global).length > 0) {
    variants.push({ variant: 'default', tokens: tokensFromObsidianVars(global) });
  }
  return variants;
}
