// The number on the collapsed Properties header: how many properties the
// frontmatter text holds.

const PROPERTY_LINE = /^[^\s#][^\n]*:/gm;

/** The lines that begin with neither white space nor "#" and hold a ":" further on. */
export function countProperties(frontmatter: string): number {
  return frontmatter.match(PROPERTY_LINE)?.length ?? 0;
}
