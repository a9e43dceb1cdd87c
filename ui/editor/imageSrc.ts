// The display address of an image reference: web and data addresses as they
// are, local paths (absolute, or beside a saved document) through the shell.
import { appStore } from '../app/store';
import { localFileUrl } from '../host/webview';

/** What an image reference names: a web or data address, an absolute path, a path beside the document, or nothing shown. */
export type ImageReferenceKind = 'web' | 'absolute' | 'relative' | 'unsupported';

/** The kind of the image reference `reference` (trimmed first). */
export function imageReferenceKind(reference: string): ImageReferenceKind {
  const ref = reference.trim();
  if (/^(?:https?:|data:image\/)/i.test(ref)) return 'web';
  if (/^(?:[A-Za-z]:[\\/]|\\\\|\/)/.test(ref)) return 'absolute';
  return /^[A-Za-z][A-Za-z0-9+.-]*:/.test(ref) ? 'unsupported' : 'relative';
}

/** The display URL of `reference` for a document at `filePath` (null when untitled), or null. */
export function resolveImageSrcFor(reference: string, filePath: string | null): string | null {
  const ref = reference.trim();
  const kind = imageReferenceKind(ref);
  if (kind === 'web') return ref;
  if (kind === 'unsupported') return null;
  const absolute = kind === 'absolute';
  let path = ref;
  try {
    path = decodeURI(ref);
  } catch {
    path = ref;
  }
  if (absolute) return localFileUrl(path);
  if (!filePath) return null;
  const sep = filePath.includes('\\') ? '\\' : '/';
  const cut = Math.max(filePath.lastIndexOf('\\'), filePath.lastIndexOf('/'));
  const folder = cut < 0 ? '' : filePath.slice(0, cut);
  const relative = path.replace(/[\\/]/g, sep);
  return localFileUrl(folder ? folder + sep + relative : relative);
}

/** The display URL of an image reference in the active document, or null. */
export function resolveImageSrc(reference: string): string | null {
  return resolveImageSrcFor(reference, appStore.getState().filePath);
}
