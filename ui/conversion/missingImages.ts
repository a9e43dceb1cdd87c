// Local images that are not on disk. Pandoc ends the whole export with an
// error at an absolute image path it cannot read, so such images are left
// out before it runs: their alt text stands in their place, as Pandoc does
// with an image it cannot fetch, and the export names them afterwards.
import { parseImageSizeAlt } from '../editor/imageNotation';
import { imageReferenceKind } from '../editor/imageSrc';
import { collectImages } from './collectImages';
import { referenceImages } from './imageReferences';
import type { PandocImageSource } from './imageSteps';
import { applyEdits, parseMarkdown, type TextEdit } from './markdownText';

/** The file Pandoc reads for an absolute image address it is given (cut at "?" or "#", percent-decoded), else null. */
export function pandocLocalFile(sent: string): string | null {
  if (imageReferenceKind(sent) !== 'absolute') return null;
  const path = sent.trim().split(/[?#]/)[0]!;
  try {
    return decodeURIComponent(path);
  } catch {
    return path;
  }
}

/** Of `sources`, the address (as the document writes it) of each local image that `fileExists` does not find; a check that fails counts as found. */
export async function missingImages(sources: readonly PandocImageSource[], fileExists: (path: string) => Promise<boolean>): Promise<string[]> {
  const checked = await Promise.all(
    sources.map(async ({ shown, sent }) => {
      const file = pandocLocalFile(sent);
      if (file === null) return null;
      return (await fileExists(file).catch(() => true)) ? null : shown;
    }),
  );
  return checked.filter((shown): shown is string => shown !== null);
}

/** Plain text written so that Markdown reads it back unchanged: every ASCII punctuation mark escaped. */
const plainMarkdown = (text: string) => text.replace(/[!-/:-@[-`{-~]/g, '\\$&');

/** `markdown` with every image whose address is one of `addresses`, inline or through a definition, replaced by its alt text (less a size) as plain text. */
export function withoutImages(markdown: string, addresses: readonly string[]): string {
  if (addresses.length === 0) return markdown;
  const left = new Set(addresses);
  const tree = parseMarkdown(markdown);
  const edits: TextEdit[] = [...collectImages(tree, markdown), ...referenceImages(tree, markdown)]
    .filter((image) => left.has(image.url))
    .map((image) => ({ from: image.from, to: image.to, insert: plainMarkdown(parseImageSizeAlt(image.alt).alt) }));
  return applyEdits(markdown, edits);
}
