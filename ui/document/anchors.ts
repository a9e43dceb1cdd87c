// Block anchors: "^" and an id at the end of a line, and references to them
// as "[[#^id|label]]". The editor and the map both use these rules.
import type { AnchorLink, AnchorMatch } from './types';

const ID = '[\\p{L}\\p{N}_-]+';
const DEFINITION = new RegExp(`(?:^|\\s)\\^(${ID})[ \\t]*$`, 'u');
const LINK = new RegExp(`\\[\\[#?\\^(${ID})(?:\\|([^\\]]*))?\\]\\]`, 'gu');
const DESTINATION = new RegExp(`^#\\^(${ID})$`, 'u');

/** The anchor definition that ends `text` (only the end of its last line counts), or null. */
export function findAnchorDef(text: string): AnchorMatch | null {
  const m = DEFINITION.exec(text);
  if (!m) return null;
  const id = m[1]!;
  return { index: m.index + m[0].indexOf('^'), length: 1 + id.length, id };
}

/** The id of the anchor definition that ends `text`, or null. */
export function anchorIdOf(text: string): string | null {
  return findAnchorDef(text)?.id ?? null;
}

/** `text` without its trailing anchor definition and the white space before it. */
export function stripAnchorDef(text: string): string {
  const m = findAnchorDef(text);
  return m ? text.slice(0, m.index).trimEnd() : text;
}

/** Every anchor reference in `text`, in order. */
export function findAnchorLinks(text: string): AnchorLink[] {
  const links: AnchorLink[] = [];
  for (const m of text.matchAll(LINK)) {
    const id = m[1]!;
    const label = (m[2] ?? '').trim();
    links.push({ index: m.index, length: m[0].length, id, label: label || id });
  }
  return links;
}

/** The anchor id a link destination names ("#^id", blanks around allowed), or null. */
export function anchorLinkTarget(destination: string): string | null {
  return DESTINATION.exec(destination.trim())?.[1] ?? null;
}

/** A new random id of base-36 digits (six, or more after eight clashes) that `taken` lacks. */
export function newAnchorId(taken?: ReadonlySet<string>): string {
  for (let length = 6; ; length++) {
    for (let tries = 0; tries < 8; tries++) {
      let digits = '';
      while (digits.length < length) digits += Math.random().toString(36).slice(2);
      const id = digits.slice(0, length);
      if (!taken?.has(id)) return id;
    }
  }
}
