// Reference images ("![alt][logo]", "![logo]") and the definitions they use
// ("[logo]: img/red.png"): an export must point those definitions where
// Pandoc finds the files, as it does inline images.
import type { SyntaxNode, Tree } from '@lezer/common';
import { decodeDestination, labelRange } from './markdownText';

/** The destination of a link reference definition that an image uses. */
export interface ImageDefinition {
  /** The source range of the destination, bare or in "<" and ">". */
  from: number;
  to: number;
  url: string;
}

/** A reference label as CommonMark matches it: trimmed, inner white space as one blank, letter case folded. */
export function normalizeLabel(label: string): string {
  return label.trim().replace(/\s+/g, ' ').toLowerCase().toUpperCase();
}

/** The label an image refers to, or null for an inline image ("![alt](url)"). */
function imageReferenceLabel(node: SyntaxNode, text: string): string | null {
  const alt = labelRange(node, text);
  if (!alt) return null;
  for (let child = node.firstChild; child; child = child.nextSibling) {
    if (child.from < alt.to) continue;
    if (child.name === 'LinkMark' && text.slice(child.from, child.to) === '(') return null;
    // "[ref]" names the label; "[]" (a collapsed reference) leaves it to the alt text.
    if (child.name === 'LinkLabel' && child.to - child.from > 2) return text.slice(child.from + 1, child.to - 1);
  }
  return text.slice(alt.from, alt.to);
}

/** Every definition of `tree` (parsed from `text`) whose label some image refers to, in text order. */
export function imageDefinitions(tree: Tree, text: string): ImageDefinition[] {
  const used = new Set<string>();
  const definitions: { label: string; url: SyntaxNode }[] = [];
  tree.iterate({
    enter(ref) {
      if (ref.name === 'Image') {
        const label = imageReferenceLabel(ref.node, text);
        if (label !== null) used.add(normalizeLabel(label));
        return false;
      }
      if (ref.name !== 'LinkReference') return undefined;
      const label = ref.node.getChild('LinkLabel');
      const url = ref.node.getChild('URL');
      if (label && url) definitions.push({ label: normalizeLabel(text.slice(label.from + 1, label.to - 1)), url });
      return false;
    },
  });
  return definitions
    .filter((definition) => used.has(definition.label))
    .map(({ url }) => ({ from: url.from, to: url.to, url: decodeDestination(text.slice(url.from, url.to)) }));
}
