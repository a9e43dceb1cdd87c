// A whole Markdown document as HTML (copy as HTML, print), written by the
// engine with cmark-gfm's HTML writer. Where each Markdown image's alt text
// lies in the HTML comes along, so that callers can apply the image-size
// notation; images written as raw HTML are not among them.
import { engine, writeTexts } from './engine';
import { escapeHtml } from './node-html';

/** The value of one image's alt attribute: its range in the HTML (between the quotes) and its plain text. */
export interface ImageAltRange {
  from: number;
  to: number;
  text: string;
}

/** A document's HTML and the alt attributes of its Markdown images, in order. */
export interface RenderedDocument {
  html: string;
  imageAlts: ImageAltRange[];
}

/**
 * The HTML of `markdown` (CommonMark with tables, task lists, strikethrough,
 * autolink literals and footnotes). Raw HTML in the Markdown is kept with
 * `keepRawHtml`, otherwise dropped without a trace. A task box is ticked only
 * by its own "x"; "==" highlights and other task states stay literal text.
 */
export function documentHtml(markdown: string, keepRawHtml: boolean): RenderedDocument {
  return engine.run(
    (e) => {
      const r = e.documentHtml(writeTexts(e, [markdown])[1]!, keepRawHtml);
      const imageAlts: ImageAltRange[] = [];
      for (let k = 0; k + 2 < r.alts.length; k += 3) {
        imageAlts.push({ from: r.alts[k] as number, to: r.alts[k + 1] as number, text: r.alts[k + 2] as string });
      }
      return { html: r.html, imageAlts };
    },
    () => ({ html: `<pre>${escapeHtml(markdown)}</pre>`, imageAlts: [] }),
  );
}
