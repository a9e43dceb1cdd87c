// The two halves of "[text](target)" as the link writers put them into the
// text: a label whose brackets cannot end the link early, and a target that
// reads back whole. Balanced brackets and parentheses are left as written.

/** True when every unescaped `open` has its `close` after it, and no backslash is left dangling at the end. */
function balanced(text: string, open: string, close: string): boolean {
  let depth = 0;
  for (let i = 0; i < text.length; i++) {
    const ch = text[i];
    if (ch === '\\') {
      if (i === text.length - 1) return false;
      i++;
    } else if (ch === open) depth++;
    else if (ch === close && --depth < 0) return false;
  }
  return depth === 0;
}

/**
 * Link text (or alt text) as written between "[" and "]": when its brackets
 * do not pair up, each one gets a backslash, and a backslash at its end is
 * doubled, so that the text cannot close the label early.
 */
export function linkLabel(text: string): string {
  if (balanced(text, '[', ']')) return text;
  return text.replace(/\\([\s\S])|([[\]])/g, (whole, escaped: string | undefined, bracket: string | undefined) =>
    escaped === undefined ? `\\${bracket}` : whole,
  ).replace(/(^|[^\\])((?:\\\\)*)\\$/, '$1$2\\\\');
}

/**
 * A link or image target as written between "(" and ")": between "<" and ">"
 * when it holds white space, unpaired parentheses or starts with "<" (any
 * "<" or ">" inside escaped), else as it is.
 */
export function linkDestination(url: string): string {
  if (!/\s/.test(url) && !url.startsWith('<') && balanced(url, '(', ')')) return url;
  return `<${url.replace(/[<>]/g, '\\$&')}>`;
}
