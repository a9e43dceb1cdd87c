// Markdown as an HTML fragment for other programs (copy as HTML): the
// engine's HTML of the document, with the image-size notation of alt texts
// moved into width and height attributes.
import { documentHtml, escapeHtml, type RenderedDocument } from '../document';
import { parseImageSizeAlt } from './imageNotation';

/**
 * The rendered document's HTML with each Markdown image's alt text parsed
 * for a size ("Logo|120x80"): the alt keeps the text alone and the size
 * becomes width and height attributes. Raw-HTML images stay as written.
 */
export function moveImageSizeToAttributes(rendered: RenderedDocument): string {
  const { html } = rendered;
  let out = '';
  let at = 0;
  for (const { from, to, text } of rendered.imageAlts) {
    const size = parseImageSizeAlt(text);
    if (size.width === undefined) continue;
    // The closing quote of the alt attribute goes with the replaced range.
    let attributes = ` width="${size.width}"`;
    if (size.height !== undefined) attributes += ` height="${size.height}"`;
    out += html.slice(at, from) + escapeHtml(size.alt) + '"' + attributes;
    at = to + 1;
  }
  return out + html.slice(at);
}

/** The HTML of a Markdown passage, raw HTML dropped and image sizes as attributes, trimmed. */
export function markdownToHtmlFragment(markdown: string): string {
  return moveImageSizeToAttributes(documentHtml(markdown, false)).trim();
}
