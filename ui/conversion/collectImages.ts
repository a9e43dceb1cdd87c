// The inline images of a Markdown text, read from the editor's syntax tree.
import type { SyntaxNode, Tree } from '@lezer/common';
import { decodeDestination, decodeMarkdownString, labelRange, plainInlineText } from './markdownText';

/** An inline image ("![alt](url "title")") with its source range and its parts decoded. */
export interface MarkdownImage {
  from: number;
  to: number;
  /** The alt text as plain text. */
  alt: string;
  /** The source of the alt text, between "![" and "]". */
  altSource: { from: number; to: number };
  url: string;
  /** The title, or null when there is none. */
  title: string | null;
}

/** The parts of an inline image node, or null for a reference image ("![alt][ref]"). */
function readImage(node: SyntaxNode, text: string): MarkdownImage | null {
  const label = labelRange(node, text);
  if (!label) return null;
  let opened = false;
  let url = '';
  let title: string | null = null;
  for (let child = node.firstChild; child; child = child.nextSibling) {
    if (child.from < label.to) continue;
    if (child.name === 'LinkMark' && text.slice(child.from, child.to) === '(') opened = true;
    else if (child.name === 'LinkLabel') return null;
    else if (opened && child.name === 'URL') url = decodeDestination(text.slice(child.from, child.to));
    else if (opened && child.name === 'LinkTitle') title = decodeMarkdownString(text.slice(child.from + 1, child.to - 1));
  }
  if (!opened) return null;
  return { from: node.from, to: node.to, alt: plainInlineText(node, text, label.from, label.to), altSource: label, url, title };
}

/** Every inline image of `tree` (parsed from `text`) in text order; an image inside another's alt text is not one. */
export function collectImages(tree: Tree, text: string): MarkdownImage[] {
  const images: MarkdownImage[] = [];
  tree.iterate({
    enter(ref) {
      if (ref.name !== 'Image') return undefined;
      const image = readImage(ref.node, text);
      if (image) images.push(image);
      // An image in an alt text is part of that text, as CommonMark reads it.
      return false;
    },
  });
  return images;
}
