// The comments of clipboard HTML. Kept apart from the conversion to Markdown,
// so that deciding whether a paste is rich text does not load the converter.
const COMMENT = /<!--[\s\S]*?(?:-->|$)/g;

/** The HTML without its comments (and so without a browser's fragment markers). */
export function withoutComments(html: string): string {
  return html.replace(COMMENT, '');
}
