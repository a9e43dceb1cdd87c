// Where the save dialogs start: beside the document, so that Save as, the
// exports and the map's image land next to it rather than in the folder the
// program happened to be started from.
import { appStore } from '../store';
import { isAbsolutePath, joinPath, splitPath } from './paths';

/** The folder of an absolute path (the root for a file at the root); null for a relative path or a URI. */
function folderOf(path: string | undefined | null): string | null {
  if (!path || !isAbsolutePath(path)) return null;
  const { separator, folder } = splitPath(path);
  return folder === '' || /^[a-z]:$/i.test(folder) ? folder + separator : folder;
}

/**
 * The path a save dialog offers for `name`: in the document's folder, for an
 * untitled document in that of the last document opened or saved; the name
 * alone when neither is known (the host then starts in the user's home).
 */
export function savePathIn(name: string, documentPath: string | null, recentFiles: readonly string[]): string {
  const folder = folderOf(documentPath) ?? folderOf(recentFiles[0]);
  if (folder === null) return name;
  const { separator } = splitPath(folder);
  return folder.endsWith(separator) ? folder + name : joinPath(folder, separator, name);
}

/** `savePathIn` for this window's active document and the recent files. */
export function suggestedSavePath(name: string): string {
  const { filePath, recentFiles } = appStore.getState();
  return savePathIn(name, filePath, recentFiles);
}
