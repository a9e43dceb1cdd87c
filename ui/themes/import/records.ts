// What a theme stylesheet's reading gives: plain records, so the mappings
// onto theme tokens never touch the page.

/** The properties of a style rule that the Typora mapping reads. */
export const typoraRuleProperties = [
  'color',
  'background-color',
  'background',
  'border-left-color',
  'border-bottom-color',
  'border-top-color',
  'border-color',
  'font-family',
] as const;

export type RuleProperty = (typeof typoraRuleProperties)[number];

/** One style rule: its selector parts (lower case, trimmed) and the values it declares. */
export interface StyleRuleRecord {
  readonly parts: readonly string[];
  readonly decls: Readonly<Partial<Record<RuleProperty, string>>>;
}

/** Custom properties by name, as written in the sheet. */
export type VariableMap = Record<string, string>;

/** The Typora reading of a sheet: its style rules in order and the variables of the page's root. */
export interface StyleRules {
  readonly rules: readonly StyleRuleRecord[];
  readonly rootVars: VariableMap;
}

/** The Obsidian reading of a sheet: variables for both modes, the light mode and the dark mode. */
export interface ThemeVariables {
  readonly global: VariableMap;
  readonly light: VariableMap;
  readonly dark: VariableMap;
}

/** How a stylesheet is read into records; the page's CSS parser in the program, records in tests. */
export interface SheetReader {
  readStyleRules(text: string): StyleRules;
  readThemeVariables(text: string): ThemeVariables;
}
