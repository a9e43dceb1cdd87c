// Style elements that a printed document keeps (inside its SVG drawings,
// where a diagram's own rules live) would otherwise style the whole window:
// their rules are read by the page's CSS parser and written back inside
// "@scope" of the print root. Style rules, and the media and support blocks
// around them, are kept; imports, fonts, animations and every other rule
// that defines something for the whole page are dropped.

/** Rule kinds of the CSS object model (`CSSRule.type`). */
const STYLE_RULE = 1;
const MEDIA_RULE = 4;
const SUPPORTS_RULE = 12;

/** Text with no brace of its own: a selector, a condition or declarations as the parser wrote them back. */
const hasNoBrace = (text: string) => !/[{}]/.test(text);

/** The kept rules of `rules`, each written from its parsed parts; a part that holds a brace drops its rule. */
function keptRules(rules: CSSRuleList): string[] {
  const kept: string[] = [];
  for (const rule of rules) {
    if (rule.type === STYLE_RULE) {
      const { selectorText, style } = rule as CSSStyleRule;
      if (hasNoBrace(selectorText) && hasNoBrace(style.cssText)) kept.push(`${selectorText} { ${style.cssText} }`);
    } else if (rule.type === MEDIA_RULE || rule.type === SUPPORTS_RULE) {
      const group = rule as CSSMediaRule | CSSSupportsRule;
      const condition = rule.type === MEDIA_RULE ? `@media ${(group as CSSMediaRule).media.mediaText}` : `@supports ${group.conditionText}`;
      const inner = keptRules(group.cssRules);
      if (inner.length > 0 && hasNoBrace(condition)) kept.push(`${condition} {\n${inner.join('\n')}\n}`);
    }
  }
  return kept;
}

/**
 * The style sheet `css` confined to the elements inside `scope` (a selector):
 * its style rules inside "@scope (scope) { … }", or the empty text when no
 * rule is kept. The text is parsed without fetching anything it imports.
 */
export function scopedStyleSheet(css: string, scope: string): string {
  const sheet = new CSSStyleSheet();
  try {
    sheet.replaceSync(css);
  } catch {
    return '';
  }
  const kept = keptRules(sheet.cssRules);
  return kept.length === 0 ? '' : `@scope (${scope}) {\n${kept.join('\n')}\n}`;
}

/** Confines every style element under `container` to `scope`; one with nothing left is removed. */
export function scopeStyleElements(container: ParentNode, scope: string): void {
  for (const style of container.querySelectorAll('style')) {
    const scoped = scopedStyleSheet(style.textContent ?? '', scope);
    if (scoped === '') style.remove();
    else style.textContent = scoped;
  }
}
