// The Typora reading of a theme stylesheet: each token from the first of its
// sources that the sheet has, a root variable or a rule's value.
import { completeThemeTokens, themeTokenKeys, type ThemeTokenKey, type ThemeTokens } from '../tokens';
import type { RuleProperty, StyleRuleRecord, StyleRules } from './records';
import { resolveVarRefs } from './varRefs';

/** Tells whether one selector part is the one a source looks for. */
export type SelectorTest = (part: string) => boolean;

const exactly =
  (...names: string[]): SelectorTest =>
  (part) =>
    names.includes(part);
const matching =
  (pattern: RegExp): SelectorTest =>
  (part) =>
    pattern.test(part);

/** The value of `property` in the first rule with a part passing `test` that declares it. */
export function findRuleValue(rules: readonly StyleRuleRecord[], test: SelectorTest, property: RuleProperty): string | undefined {
  for (const rule of rules) {
    const value = rule.decls[property];
    if (value !== undefined && rule.parts.some(test)) return value;
  }
  return undefined;
}

type Source =
  | { readonly vars: readonly string[] }
  | { readonly test: SelectorTest; readonly property: RuleProperty }
  | { readonly token: ThemeTokenKey };

const v = (...vars: string[]): Source => ({ vars });
const r = (test: SelectorTest, property: RuleProperty): Source => ({ test, property });
const found = (token: ThemeTokenKey): Source => ({ token });

const write = exactly('#write');
const page = exactly('body', 'html');
const writeCode = matching(/#write\s+(li\s+)?code\b/);
const fences = matching(/\.md-fences\b/);
const cmInner = matching(/\.cm-s-inner\b/);
const quote = matching(/blockquote\b/);
const cellBorders = matching(/table.*\b(td|th)\b/);
const hr = matching(/#write\s+hr\b/);
const selection = matching(/::selection/);

const sources: Readonly<Record<ThemeTokenKey, readonly Source[]>> = {
  bg: [v('--bg-color'), r(write, 'background-color'), r(write, 'background'), r(page, 'background-color')],
  text: [v('--text-color', '--text-color-main'), r(write, 'color'), r(page, 'color')],
  accent: [v('--primary-color', '--active-file-border-color', '--active-text-color'), r(matching(/#write\s+a\b/), 'color')],
  link: [],
  heading: [r(matching(/#write\s+h1\b/), 'color'), r(matching(/#write\s+h2\b/), 'color'), r(matching(/(^|\s)h1\b/), 'color')],
  strong: [r(matching(/#write\s+strong\b/), 'color'), r(matching(/(^|\s)strong\b/), 'color'), v('--strong-color')],
  muted: [v('--md-char-color', '--meta-content-color')],
  codeFg: [v('--md-code-color'), r(writeCode, 'color'), r(fences, 'color')],
  codeBg: [r(writeCode, 'background-color'), r(writeCode, 'background'), v('--code-bg-color')],
  codeblockBg: [
    r(fences, 'background-color'),
    r(fences, 'background'),
    r(cmInner, 'background'),
    v('--code-bg-color'),
    found('codeBg'),
  ],
  quoteBorder: [r(quote, 'border-left-color')],
  quoteColor: [r(quote, 'color')],
  quoteBg: [r(quote, 'background-color'), r(quote, 'background')],
  rule: [
    r(hr, 'background-color'),
    r(hr, 'border-bottom-color'),
    r(matching(/\bhr\b/), 'background-color'),
    found('quoteBorder'),
    found('tableBorder'),
  ],
  tableBorder: [
    r(cellBorders, 'border-color'),
    r(cellBorders, 'border-bottom-color'),
    r(matching(/\b(td|th)\b/), 'border-color'),
    r(matching(/table\b/), 'border-color'),
  ],
  tableHeadBg: [r(matching(/table.*\bth\b/), 'background-color'), r(matching(/\bthead\b/), 'background-color')],
  tableStripe: [
    r(matching(/tr:nth-child\((2n|even)\)/), 'background-color'),
    r(matching(/tbody\s+tr:nth-child/), 'background-color'),
  ],
  tableCodeBg: [found('codeBg')],
  check: [v('--task-list-checked-color', '--checkbox-checked-color'), found('accent')],
  foldBg: [found('codeBg')],
  selection: [v('--select-text-bg-color', '--selection-color'), r(selection, 'background-color'), r(selection, 'background')],
  font: [r(write, 'font-family'), r(page, 'font-family'), v('--text-font', '--font-text', '--main-font')],
  headingFont: [
    r(matching(/#write\s+h[1-6]\b/), 'font-family'),
    r(matching(/(^|\s)h[1-6]\b/), 'font-family'),
    v('--heading-font', '--title-font'),
  ],
  quoteFont: [r(quote, 'font-family')],
  codeFont: [
    r(fences, 'font-family'),
    r(writeCode, 'font-family'),
    r(cmInner, 'font-family'),
    r(matching(/\bpre\b/), 'font-family'),
    v('--monospace', '--code-font', '--font-monospace', '--mono-font'),
  ],
};

/** The theme tokens that a Typora sheet's rules and root variables give; the light defaults fill the rest. */
export function tokensFromTyporaRules({ rules, rootVars }: StyleRules): ThemeTokens {
  const memo = new Map<ThemeTokenKey, string | undefined>();
  const search = (key: ThemeTokenKey): string | undefined => {
    if (memo.has(key)) return memo.get(key);
    let value: string | undefined;
    for (const source of sources[key]) {
      if ('vars' in source) {
        const name = source.vars.find((n) => (rootVars[n] ?? '') !== '');
        value = name === undefined ? undefined : resolveVarRefs(rootVars[name]!, rootVars);
      } else if ('test' in source) {
        const raw = findRuleValue(rules, source.test, source.property);
        value = raw === undefined ? undefined : resolveVarRefs(raw, rootVars);
      } else {
        value = search(source.token);
      }
      if (value !== undefined) break;
    }
    memo.set(key, value);
    return value;
  };
  const partial: Partial<ThemeTokens> = {};
  for (const key of themeTokenKeys) {
    const value = search(key);
    if (value) partial[key] = value;
  }
  return completeThemeTokens(partial);
}
