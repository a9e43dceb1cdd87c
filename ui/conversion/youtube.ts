// YouTube videos in exported HTML: an image whose address names a video
// becomes the video's player, sized as the alt text asks.
import { escapeHtml } from '../document';
import { parseImageSizeAlt, youtubeIframeAllow, youtubeVideoId } from '../editor/imageNotation';
import type { MarkdownImage } from './collectImages';
import { editImages } from './imageSteps';
import type { TextEdit } from './markdownText';

/** The player element of the video `videoId`, 560 × 315 unless a size is given, titled by `alt`. */
export function youtubeEmbedHtml(videoId: string, alt: string, width?: number, height?: number): string {
  // "|" as a reference too: the player may stand in a table cell, whose border it would be.
  const title = alt === '' ? 'YouTube video' : alt.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/\|/g, '&#124;');
  return (
    `<iframe class="ql-youtube" src="https://www.youtube.com/embed/${escapeHtml(videoId)}" width="${width ?? 560}" height="${height ?? 315}"` +
    ` title="${title}" style="border:none;max-width:100%" allow="${youtubeIframeAllow}"` +
    ` referrerpolicy="strict-origin-when-cross-origin" allowfullscreen></iframe>`
  );
}

/** Nothing but blanks and the marks of lists and quotations: the image begins its line. */
const LINE_LEAD = /^[ \t>*+\-0-9.)]*$/;

/**
 * The player of an image whose URL names a YouTube video in `markdown`, or
 * null for another image. An "iframe" that begins a line would start an
 * HTML block that runs to the next blank line, turning the Markdown after
 * it into raw text: there the player goes inside a "span".
 */
export function youtubeEdit(image: MarkdownImage, markdown: string): TextEdit | null {
  const id = youtubeVideoId(image.url);
  if (!id) return null;
  const { alt, width, height } = parseImageSizeAlt(image.alt);
  const player = youtubeEmbedHtml(id, alt, width, height);
  const lead = markdown.slice(markdown.lastIndexOf('\n', image.from - 1) + 1, image.from);
  return { from: image.from, to: image.to, insert: LINE_LEAD.test(lead) ? `<span class="ql-youtube-line">${player}</span>` : player };
}

/** `markdown` with every image of a YouTube video replaced by the video's player, wherever the image stands. */
export function embedYoutubeIframes(markdown: string): string {
  return editImages(markdown, youtubeEdit);
}
