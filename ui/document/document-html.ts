// A whole Markdown document as HTML (copy as HTML, print), written by the
// engine with cmark-gfm's HTML writer. Where each Markdown image's alt text
// lies in the HTML comes along, so that callers can apply the image-size
// notation; images written as raw HTML are not among them.
import { engine, readInts, writeTexts } from './engine';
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

/** The text of `length` UTF-16 code units at `at` (a byte offset) of the engine's memory. */
function textOf(memory: ArrayBuffer, at: number, length: number): string {
  const units = new Uint16Array(memory, at, length);
  let text = '';
  for (let k = 0; k < length; k += 8192) text += String.fromCharCode.apply(null, units.subarray(k, k + 8192) as unknown as number[]);
  return text;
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
      const r = readInts(e, e.documentHtml(writeTexts(e, [markdown])[1]!, keepRawHtml));
      const count = r[2]!;
      let at = r[3 + count * 3]! >>> 0;
      const html = textOf(e.HEAPU8.buffer as ArrayBuffer, at, r[1]!);
      at += r[1]! * 2;
      const imageAlts: ImageAltRange[] = [];
      for (let k = 0; k < count; k++) {
        const [from, to, length] = [r[3 + k * 3]!, r[4 + k * 3]!, r[5 + k * 3]!];
        imageAlts.push({ from, to, text: textOf(e.HEAPU8.buffer as ArrayBuffer, at, length) });
        at += length * 2;
      }
      return { html, imageAlts };
    },
    () => ({ html: `<pre>${escapeHtml(markdown)}</pre>`, imageAlts: [] }),
  );
}
