// File › Export: the active document prepared so that Pandoc renders what the
// editor shows, then written as DOCX, HTML or PDF where the user chooses.
import { firstHeadingTitle } from '../app/files/headings';
import { composeDocument } from '../document';
import { translate } from '../i18n';
import { conversionFailure } from './failures';
import type { ActiveDocument, FlowDeps } from './flowDeps';
import { absoluteImagePaths, editImages, pandocImageSources, pandocSizeEdit, toPandocImageSizes } from './imageSteps';
import { leftOutImages } from './leftOutImages';
import { missingImages, withoutImages } from './missingImages';
import { youtubeEdit } from './youtube';

/** A format of File › Export, which is also Pandoc's output format. */
export type ExportFormat = 'docx' | 'html' | 'pdf';

export const exportFormats: Record<ExportFormat, { ext: string; labelKey: string }> = {
  docx: { ext: 'docx', labelKey: 'pandoc.docxLabel' },
  html: { ext: 'html', labelKey: 'pandoc.htmlLabel' },
  pdf: { ext: 'pdf', labelKey: 'pandoc.pdfLabel' },
};

/**
 * The text handed to Pandoc for `doc` in `format`: diagrams and CSV tables
 * drawn (HTML, PDF), videos as players (HTML), the images at the addresses
 * `leaveOut` as their alt text and relative images pointing into the saved
 * document's folder (DOCX), sizes as attributes, the frontmatter in front.
 */
export async function prepareExport(
  format: ExportFormat,
  doc: ActiveDocument,
  inlineDiagrams: (markdown: string) => Promise<string>,
  leaveOut: readonly string[] = [],
): Promise<string> {
  let body = doc.markdown;
  if (format !== 'docx') body = await inlineDiagrams(body);
  if (format === 'docx') body = withoutImages(body, leaveOut);
  if (format === 'docx' && doc.filePath !== null) body = absoluteImagePaths(body, doc.filePath);
  // Videos, then sizes: one parse does both, as a player holds no image.
  body = format === 'html' ? editImages(body, youtubeEdit, pandocSizeEdit) : toPandocImageSizes(body);
  return composeDocument(body, doc.frontmatter, false);
}

/** The suggested file name: the first level-1 heading's title, else "untitled", with the format's extension. */
export function exportFileName(body: string, format: ExportFormat): string {
  return `${firstHeadingTitle(body) ?? 'untitled'}.${exportFormats[format].ext}`;
}

/**
 * Exports the active document as `format`; every failure ends in a message
 * box, and so does an export that had to leave images out.
 */
export async function exportDocument(format: ExportFormat, deps: FlowDeps): Promise<void> {
  deps.store.flushPendingEdits();
  const doc = deps.store.activeDocument();
  const images = pandocImageSources(doc.markdown, format === 'docx' ? doc.filePath : null);
  let missing: string[] = [];
  const content = await deps.busy(async () => {
    // Pandoc would end a DOCX export at a local image it cannot read.
    if (format === 'docx') missing = await missingImages(images, deps.fileExists);
    return prepareExport(format, doc, deps.inlineDiagrams, missing);
  });
  const { ext, labelKey } = exportFormats[format];
  const output = await deps.dialog.saveFile(exportFileName(doc.markdown, format), [{ name: translate(labelKey), extensions: [ext] }]);
  if (!output) return;
  let answer: unknown;
  try {
    answer = await deps.busy(() =>
      format === 'pdf'
        ? deps.bridge.invoke<null>('export_pdf', { content, output })
        : deps.bridge.invoke<unknown>('export_pandoc', { content, to: format, output }),
    );
  } catch (reason) {
    const failure = conversionFailure(reason, 'pandoc.exportFailed');
    await deps.dialog.message(failure.text, failure.kind);
    return;
  }
  const left = [...new Set([...missing, ...leftOutImages(exportWarnings(answer), images)])];
  if (left.length > 0) await deps.dialog.message(translate('pandoc.imagesLeftOut', { count: left.length, images: left.join(', ') }), 'warning');
}

/** Pandoc's warnings in the host's answer to an export: null without any, else `{ warnings }`. */
function exportWarnings(answer: unknown): string {
  const warnings = typeof answer === 'object' && answer !== null ? (answer as { warnings?: unknown }).warnings : undefined;
  return typeof warnings === 'string' ? warnings : '';
}
