// Where a pasted image goes: a file in the image folder setting, taken
// below the document's folder whatever the setting says, and the link the
// document gets for it.
import { joinPath, splitPath } from '../../app/files/paths';
import { linkDestination } from '../linkMarkup';

/** The folder to create (null for the document's own), the file to write and the Markdown link to it. */
export interface ImageTarget {
  folder: string | null;
  file: string;
  link: string;
}

const EXTENSIONS: Record<string, string> = {
  'image/png': 'png',
  'image/jpeg': 'jpg',
  'image/gif': 'gif',
  'image/webp': 'webp',
  'image/bmp': 'bmp',
  'image/svg+xml': 'svg',
};

/** The file name of an image of `mimeType` pasted at `now` (ms) with the random `n` (0–999). */
export function imageFileName(mimeType: string, now: number, n: number): string {
  return `image-${now}-${n}.${EXTENSIONS[mimeType] ?? 'png'}`;
}

/**
 * The folder setting's parts below the document's folder: leading and
 * trailing dots and slashes go, and so does every "." or ".." part, so no
 * setting reaches outside the document's folder.
 */
export function imageFolderParts(setting: string): string[] {
  return setting
    .trim()
    .replace(/^[./\\]+/, '')
    .split(/[/\\]/)
    .filter((part) => part !== '' && part !== '.' && part !== '..');
}

/** The target of `fileName` for the document at `documentPath` with the folder setting `setting`. */
export function imageTarget(documentPath: string, setting: string, fileName: string): ImageTarget {
  const { separator, folder: documentFolder } = splitPath(documentPath);
  const parts = imageFolderParts(setting);
  const below = (names: string[]): string => joinPath(documentFolder, separator, names.join(separator));
  return {
    folder: parts.length ? below(parts) : null,
    file: below([...parts, fileName]),
    link: linkDestination([...parts, fileName].join('/')),
  };
}

/** The Markdown that shows the image at `link`. */
export function imageMarkdown(link: string): string {
  return `![](${link})`;
}
