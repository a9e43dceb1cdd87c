// Writing an image back as Markdown: its destination and title, and its alt
// text, escaped so that any URL, title or alt text reads back unchanged.

/** Whether every ")" of `url` closes an earlier "(" and every "(" is closed. */
function parenthesesBalanced(url: string): boolean {
  let depth = 0;
  for (let i = 0; i < url.length; i++) {
    const c = url[i];
    if (c === '\\') i++;
    else if (c === '(') depth++;
    else if (c === ')' && --depth < 0) return false;
  }
  return depth === 0;
}

/** A reference-like "&name;" would be decoded when read back: its "&" is escaped. */
const REFERENCE_LIKE = /&(?=#[0-9]{1,7};|#[xX][0-9a-fA-F]{1,6};|[A-Za-z][A-Za-z0-9]{0,31};)/g;

/**
 * The destination of an image or link for `url`, followed by the title in
 * double quotes when there is one. The URL is written in angle brackets when
 * it holds white space, a "<" or an unbalanced parenthesis. A "|" is escaped
 * everywhere, so that the image can stand in a table cell.
 */
export function imageDestination(url: string, title: string | null = null): string {
  const plain = url.replace(/[\\|]/g, '\\$&').replace(REFERENCE_LIKE, '\\&');
  const bracketed = /[\s<]/.test(url) || !parenthesesBalanced(plain);
  const destination = bracketed ? `<${plain.replace(/[<>]/g, '\\$&')}>` : plain;
  if (!title) return destination;
  return `${destination} "${title.replace(/[\\"|]/g, '\\$&').replace(REFERENCE_LIKE, '\\&')}"`;
}

/** An alt text written so that "[", "]", "\" and "|" (a table's cell border) stay text. */
export function escapeImageAlt(alt: string): string {
  return alt.replace(/[[\]\\|]/g, '\\$&');
}
