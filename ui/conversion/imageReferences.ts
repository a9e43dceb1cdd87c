// Reference images ("![alt][logo]", "![logo]") and the definitions they use
// ("[logo]: img/red.png"): an export must point those definitions where
// Pandoc finds the files, as it does inline images.
import type { SyntaxNode, Tree } from '@lezer/common';
import { decodeDestination, labelRange, plainInlineText } from './markdownText';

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

/** A reference image with the address of the definition it uses. */
export interface ReferenceImage {
  from: number;
  to: number;
  /** The alt text as plain text. */
  alt: string;
  url: string;
}

/** The reference images of `tree` (parsed from `text`) and the definitions, the first of each label. */
function readReferences(tree: Tree, text: string) {
  const images: { node: SyntaxNode; label: string }[] = [];
  const definitions = new Map<string, SyntaxNode>();
  tree.iterate({
    enter(ref) {
      if (ref.name === 'Image') {
        const label = imageReferenceLabel(ref.node, text);
        if (label !== null) images.push({ node: ref.node, label: normalizeLabel(label) });
        return false;
      }
      if (ref.name !== 'LinkReference') return undefined;
      const label = ref.node.getChild('LinkLabel');
      const url = ref.node.getChild('URL');
      const name = label && normalizeLabel(text.slice(label.from + 1, label.to - 1));
      if (name && url && !definitions.has(name)) definitions.set(name, url);
      return false;
    },
  });
  return { images, definitions };
}

const destinationOf = (url: SyntaxNode, text: string) => decodeDestination(text.slice(url.from, url.to));

/** Every definition of `tree` (parsed from `text`) that some image uses, in text order. */
export function imageDefinitions(tree: Tree, text: string): ImageDefinition[] {
  const { images, definitions } = readReferences(tree, text);
  const used = new Set(images.map((image) => image.label));
  return [...definitions]
    .filter(([label]) => used.has(label))
    .map(([, url]) => ({ from: url.from, to: url.to, url: destinationOf(url, text) }))
    .sort((a, b) => a.from - b.from);
}

/** Every reference image of `tree` (parsed from `text`) whose label is defined, with the defined address, in text order. */
export function referenceImages(tree: Tree, text: string): ReferenceImage[] {
  const { images, definitions } = readReferences(tree, text);
  return images.flatMap(({ node, label }) => {
    const url = definitions.get(label);
    const alt = labelRange(node, text)!;
    return url ? [{ from: node.from, to: node.to, alt: plainInlineText(node, text, alt.from, alt.to), url: destinationOf(url, text) }] : [];
  });
}
