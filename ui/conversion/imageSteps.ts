// Export steps over a document's images: relative images (inline, or through
// a reference definition) made absolute for Pandoc, and sizes written in alt
// texts turned into Pandoc's attributes.
import { imageReferenceKind } from '../editor/imageSrc';
import { parseImageSizeAlt } from '../editor/imageNotation';
import { collectImages, type MarkdownImage } from './collectImages';
import { imageDefinitions } from './imageReferences';
import { escapeImageAlt, imageDestination } from './imageMarkup';
import { applyEdits, parseMarkdown, type TextEdit } from './markdownText';

/** The folder of a document's path, without its last separator. */
function folderOf(filePath: string): string {
  const cut = Math.max(filePath.lastIndexOf('/'), filePath.lastIndexOf('\\'));
  return cut < 0 ? '' : filePath.slice(0, cut);
}

/** Whether Pandoc would look `url` up in its working folder, which is not the document's. */
const isRelativeImage = (url: string) => url.trim() !== '' && imageReferenceKind(url) === 'relative';

/**
 * Where Pandoc finds the relative image `url` of a document in `folder`.
 * Pandoc reads an image path as a URL: it percent-decodes it and cuts it at
 * "?" or "#", so those three are percent-encoded in the folder, and "?" and
 * "#" in the image's own part (whose "%" escapes the editor decodes too).
 */
export function pandocImagePath(url: string, folder: string): string {
  const encode = (text: string) => text.replace(/\?/g, '%3F').replace(/#/g, '%23');
  return `${encode(folder.replace(/%/g, '%25'))}/${encode(url)}`;
}

/**
 * `markdown` with every relative image pointing into the folder of the saved
 * document at `filePath`, through its inline destination or through the
 * reference definition it uses ("[logo]: img/red.png").
 */
export function absoluteImagePaths(markdown: string, filePath: string): string {
  const folder = folderOf(filePath);
  const tree = parseMarkdown(markdown);
  const edits: TextEdit[] = [];
  for (const image of collectImages(tree, markdown)) {
    if (!isRelativeImage(image.url)) continue;
    const alt = markdown.slice(image.altSource.from, image.altSource.to);
    edits.push({ from: image.from, to: image.to, insert: `![${alt}](${imageDestination(pandocImagePath(image.url, folder), image.title)})` });
  }
  for (const definition of imageDefinitions(tree, markdown)) {
    if (isRelativeImage(definition.url)) edits.push({ ...definition, insert: imageDestination(pandocImagePath(definition.url, folder)) });
  }
  return applyEdits(markdown, edits);
}

/** An image address as the document writes it, and as Pandoc is given it. */
export interface PandocImageSource {
  shown: string;
  sent: string;
}

/**
 * Each image address of `markdown` (inline or through a definition, once
 * each, in text order) with the address Pandoc is given: relative ones made
 * absolute for a document saved at `filePath`, every other one as written.
 */
export function pandocImageSources(markdown: string, filePath: string | null): PandocImageSource[] {
  const tree = parseMarkdown(markdown);
  const found = [...collectImages(tree, markdown), ...imageDefinitions(tree, markdown)].sort((a, b) => a.from - b.from);
  const shown = [...new Set(found.map((image) => image.url).filter((url) => url.trim() !== ''))];
  const folder = filePath === null ? null : folderOf(filePath);
  return shown.map((url) => ({ shown: url, sent: folder !== null && isRelativeImage(url) ? pandocImagePath(url, folder) : url }));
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
