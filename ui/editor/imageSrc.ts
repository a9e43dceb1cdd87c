// The display address of an image reference: web and data addresses as they
// are, local paths (absolute, or beside a saved document) through the shell.
import { appStore } from '../app/store';
import { localFileUrl } from '../host/webview';

/** The display URL of `reference` for a document at `filePath` (null when untitled), or null. */
export function resolveImageSrcFor(reference: string, filePath: string | null): string | null {
  const ref = reference.trim();
  if (/^(?:https?:|data:image\/)/i.test(ref)) return ref;
  const absolute = /^(?:[A-Za-z]:[\\/]|\\\\|\/)/.test(ref);
  if (!absolute && /^[A-Za-z][A-Za-z0-9+.-]*:/.test(ref)) return null;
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
