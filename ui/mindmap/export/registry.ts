// One place the menu and print ask for the map's image, whichever view draws
// it: the view on screen registers its exporter when it mounts and clears it
// when it goes away.
import { withBusyPointer } from '../../app/busyPointer';
import { saveBlobWithDialog } from '../../app/files/save';
import { failureText, fileText, showError } from '../../app/files/messages';
import { appStore } from '../../app/store';
import type { MindImageFormat } from './flowCapture';
import { exportTreeWidgetImage, registeredTreeWidget } from './treeWidgetCapture';

/** Makes the image of the map on screen; null when it has nothing to show. */
export type MindmapExporter = (format: MindImageFormat) => Promise<Blob | null>;

let exporter: MindmapExporter | null = null;

const FILTERS: Record<MindImageFormat, { name: string; extensions: string[] }> = {
  png: { name: 'PNG Image', extensions: ['png'] },
  svg: { name: 'SVG Image', extensions: ['svg'] },
};

/** Registers the exporter of the map view on screen; null when it goes away. */
export function setMindmapExporter(next: MindmapExporter | null): void {
  exporter = next;
}

/** The image of the map on screen; null when no map is shown or it has no nodes. A failed capture rejects. */
export async function exportMindmapImage(format: MindImageFormat): Promise<Blob | null> {
  if (exporter) return exporter(format);
  const treeWidget = registeredTreeWidget();
  return treeWidget ? exportTreeWidgetImage(format, treeWidget) : null;
}

/** The name proposed for the image: the document's file name without its Markdown or text ending, else "mindmap". */
export function mindmapFileStem(): string {
  const path = appStore.getState().filePath ?? '';
  const name = path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
  const stem = name.replace(/\.(md|markdown|txt)$/i, '');
  return stem === '' ? 'mindmap' : stem;
}

/**
 * Saves the map's image where the user chooses, the pointer showing the page
 * busy until the dialog opens. False when there is no map,
 * the dialog is cancelled, or the capture or the write failed; a failure is
 * shown in an error box and never rejects.
 */
export async function saveMindmapImage(format: MindImageFormat): Promise<boolean> {
  try {
    // A large map takes seconds to draw whole and capture before the dialog can show.
    const image = await withBusyPointer(() => exportMindmapImage(format));
    if (!image) return false;
    return await saveBlobWithDialog(image, `${mindmapFileStem()}.${format}`, [FILTERS[format]]);
  } catch (reason) {
    await showError(fileText('image.saveFailed', { error: failureText(reason) }));
    return false;
  }
}
