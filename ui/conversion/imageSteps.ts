// Export steps over a document's images: relative images made absolute for
// Pandoc, and sizes written in alt texts turned into Pandoc's attributes.
import { imageReferenceKind } from '../editor/imageSrc';
import { parseImageSizeAlt } from '../editor/imageNotation';
import { collectImages, type MarkdownImage } from './collectImages';
import { escapeImageAlt, imageDestination } from './imageMarkup';
import { applyEdits, parseMarkdown, type TextEdit } from './markdownText';

/** The folder of a document's path, without its last separator. */
function folderOf(filePath: string): string {
  const cut = Math.max(filePath.lastIndexOf('/'), filePath.lastIndexOf('\\'));
  return cut < 0 ? '' : filePath.slice(0, cut);
}

/**
 * `markdown` with every relative image pointing into the folder of the saved
 * document at `filePath`: Pandoc looks images up in its own working folder,
 * which is not the document's. Pandoc percent-decodes the path, so a "%" of
 * the folder is written "%25"; the image's own URL stays as written.
 */
export function absoluteImagePaths(markdown: string, filePath: string): string {
  const folder = folderOf(filePath).replace(/%/g, '%25');
  const edits: TextEdit[] = [];
  for (const image of collectImages(parseMarkdown(markdown), markdown)) {
    if (image.url.trim() === '' || imageReferenceKind(image.url) !== 'relative') continue;
    const alt = markdown.slice(image.altSource.from, image.altSource.to);
    const url = `${folder}/${image.url}`;
    edits.push({ from: image.from, to: image.to, insert: `![${alt}](${imageDestination(url, image.title)})` });
  }
  return applyEdits(markdown, edits);
}

/** The attribute form of an image whose alt text names a size, or null for one without a size. */
export function pandocSizeEdit(image: MarkdownImage): TextEdit | null {
  const size = parseImageSizeAlt(image.alt);
  if (size.width === undefined && size.height === undefined) return null;
  const attributes = [size.width !== undefined ? `width=${size.width}` : '', size.height !== undefined ? `height=${size.height}` : '']
    .filter(Boolean)
    .join(' ');
  return { from: image.from, to: image.to, insert: `![${escapeImageAlt(size.alt)}](${imageDestination(image.url, image.title)}){${attributes}}` };
}

/** `markdown` with each image given the first edit `edit` makes of it; parsed once. */
export function editImages(markdown: string, ...edit: ((image: MarkdownImage, markdown: string) => TextEdit | null)[]): string {
  const edits: TextEdit[] = [];
  for (const image of collectImages(parseMarkdown(markdown), markdown)) {
    for (const make of edit) {
      const made = make(image, markdown);
      if (made) {
        edits.push(made);
        break;
      }
    }
  }
  return applyEdits(markdown, edits);
}

/**
 * `markdown` with each image whose alt text names a size ("Logo|200x100")
 * written in the attribute form Pandoc reads: "![Logo](a.png){width=200
 * height=100}". The alt text becomes plain text; nothing else changes.
 */
export function toPandocImageSizes(markdown: string): string {
  return editImages(markdown, pandocSizeEdit);
}
