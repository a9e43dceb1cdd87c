// YouTube videos in exported HTML: an image whose address names a video
// becomes the video's player, sized as the alt text asks.
import { escapeHtml } from '../document';
import { parseImageSizeAlt, youtubeIframeAllow, youtubeVideoId } from '../editor/imageNotation';
import { collectImages } from './collectImages';
import { applyEdits, parseMarkdown, type TextEdit } from './markdownText';

/** The player element of the video `videoId`, 560 × 315 unless a size is given, titled by `alt`. */
export function youtubeEmbedHtml(videoId: string, alt: string, width?: number, height?: number): string {
  const title = alt === '' ? 'YouTube video' : alt.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
  return (
    `<iframe class="ql-youtube" src="https://www.youtube.com/embed/${escapeHtml(videoId)}" width="${width ?? 560}" height="${height ?? 315}"` +
    ` title="${title}" style="border:none;max-width:100%" allow="${youtubeIframeAllow}"` +
    ` referrerpolicy="strict-origin-when-cross-origin" allowfullscreen></iframe>`
  );
}

/** `markdown` with every image of a YouTube video replaced by the video's player, wherever the image stands. */
export function embedYoutubeIframes(markdown: string): string {
  const edits: TextEdit[] = [];
  for (const image of collectImages(parseMarkdown(markdown), markdown)) {
    const id = youtubeVideoId(image.url);
    if (!id) continue;
    const { alt, width, height } = parseImageSizeAlt(image.alt);
    edits.push({ from: image.from, to: image.to, insert: youtubeEmbedHtml(id, alt, width, height) });
  }
  return applyEdits(markdown, edits);
}
