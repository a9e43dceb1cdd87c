// The rules of the Properties text: how many properties it holds, and
// whether it comes back whole from the file the store would save.
import { composeDocument, splitFrontmatter } from '../document/frontmatter';

const PROPERTY_LINE = /^[^\s#].*:/gm;

/** The number of property lines: those starting with neither white space nor "#" and holding a ":" further on. */
export function propertyCount(text: string): number {
  return text.match(PROPERTY_LINE)?.length ?? 0;
}

/**
 * True when `text` may go to the store: blank (no frontmatter), or read
 * back unchanged from a saved document. A "---" line would end the block
 * early and spill the rest into the body.
 */
export function frontmatterKeepsWhole(text: string): boolean {
  if (text.trim() === '') return true;
  return splitFrontmatter(composeDocument('body\n', text, false)).frontmatter === text;
}
