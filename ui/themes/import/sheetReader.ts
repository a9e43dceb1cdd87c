// Reads a theme stylesheet with the page's own CSS parser into plain records.
// The sheet is parsed as a constructed style sheet: it is never attached to
// the page, so it styles nothing and its @import rules fetch nothing.
import {
  typoraRuleProperties,
  type SheetReader,
  type StyleRuleRecord,
  type StyleRules,
  type ThemeVariables,
  type VariableMap,
} from './records';

const ROOT_PARTS = new Set([':root', 'html', 'body']);
const GLOBAL_PARTS = new Set([':root', 'html', 'body', '*']);
const UNSET_COLORS = new Set(['transparent', 'initial']);

/** The style rules of `text` in sheet order, those inside @media and @supports included. */
function styleRulesOf(text: string): CSSStyleRule[] {
  let sheet: CSSStyleSheet;
  try {
    sheet = new CSSStyleSheet();
    sheet.replaceSync(text);
  } catch {
    return [];
  }
  const found: CSSStyleRule[] = [];
  const walk = (rules: CSSRuleList) => {
    for (const rule of Array.from(rules)) {
      if (rule instanceof CSSStyleRule) found.push(rule);
      else if (rule instanceof CSSMediaRule || rule instanceof CSSSupportsRule) walk(rule.cssRules);
    }
  };
  walk(sheet.cssRules);
  return found;
}

const selectorParts = (rule: CSSStyleRule) =>
  rule.selectorText
    .toLowerCase()
    .split(',')
    .map((part) => part.trim());

function customProperties(style: CSSStyleDeclaration): VariableMap {
  const vars: VariableMap = {};
  for (let i = 0; i < style.length; i++) {
    const name = style.item(i);
    if (name.startsWith('--')) vars[name] = style.getPropertyValue(name).trim();
  }
  return vars;
}

/** True when `value` is one colour and nothing else. */
const isColor = (value: string) => CSS.supports('color', value);

/**
 * The values a rule declares for the properties the mapping reads. Where the
 * rule sets the `background` shorthand, the parser reports the colour that the
 * shorthand implies ("transparent" for an image alone): such a colour counts as
 * not declared, and the shorthand's value counts only when it is a colour.
 */
function declarations(style: CSSStyleDeclaration): StyleRuleRecord['decls'] {
  const decls: Partial<Record<(typeof typoraRuleProperties)[number], string>> = {};
  for (const property of typoraRuleProperties) {
    const value = style.getPropertyValue(property).trim();
    if (value !== '') decls[property] = value;
  }
  const shorthand = style.getPropertyValue('background-image') !== '' || decls.background !== undefined;
  if (shorthand) {
    if (decls['background-color'] !== undefined && UNSET_COLORS.has(decls['background-color'].toLowerCase())) {
      delete decls['background-color'];
    }
    if (decls.background !== undefined && !isColor(decls.background)) delete decls.background;
  }
  return decls;
}

/** The rules of a sheet with the values the Typora mapping reads, and the variables of its root. */
export function readStyleRules(text: string): StyleRules {
  const rules: StyleRuleRecord[] = [];
  const rootVars: VariableMap = {};
  for (const rule of styleRulesOf(text)) {
    const parts = selectorParts(rule);
    rules.push({ parts, decls: declarations(rule.style) });
    if (parts.some((part) => ROOT_PARTS.has(part))) Object.assign(rootVars, customProperties(rule.style));
  }
  return { rules, rootVars };
}

/** The custom properties of a sheet, split into those for both modes, the light and the dark mode. */
export function readThemeVariables(text: string): ThemeVariables {
  const maps: ThemeVariables = { global: {}, light: {}, dark: {} };
  for (const rule of styleRulesOf(text)) {
    const vars = customProperties(rule.style);
    if (Object.keys(vars).length === 0) continue;
    const selector = rule.selectorText.toLowerCase();
    const dark = selector.includes('.theme-dark');
    const light = selector.includes('.theme-light');
    if (dark) Object.assign(maps.dark, vars);
    if (light) Object.assign(maps.light, vars);
    if (!dark && !light && selectorParts(rule).some((part) => GLOBAL_PARTS.has(part))) Object.assign(maps.global, vars);
  }
  return maps;
}

/** The reader over the page's CSS parser. */
export const cssomSheetReader: SheetReader = { readStyleRules, readThemeVariables };
