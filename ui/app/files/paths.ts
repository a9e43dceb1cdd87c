// Path texts as the interface handles them: names to show, the Markdown
// test, link targets beside a document, and path comparison. Paths may come
// from Windows ("C:\docs\a.md") or from a URI-based host, so nothing here
// assumes one separator.

/** The filter of the Open and Save As dialogs. */
export const markdownFileFilters = [{ name: 'Markdown', extensions: ['md', 'markdown', 'txt'] }];

const MARKDOWN_ENDING = /\.(?:md|markdown|txt)$/i;
const URI_WITH_AUTHORITY = /^[a-z][a-z0-9+.-]*:\/\//i;
const URI_SCHEME = /^[a-z][a-z0-9+.-]*:/i;
const ABSOLUTE = /^(?:[a-z]:[\\/]|\\\\|\/)/i;
const DRIVE_OR_UNC = /^(?:[a-z]:|\\\\)/i;

/** True for a path from the root of a disk ("/a", "C:\a", "\\server\a"), not relative nor a URI. */
export function isAbsolutePath(path: string): boolean {
  return ABSOLUTE.test(path);
}

/** True for a path ending in ".md", ".markdown" or ".txt", in any letter case. */
export function isMarkdownPath(path: string): boolean {
  return MARKDOWN_ENDING.test(path);
}

/** The name without a final Markdown ending (".md", ".markdown", ".txt"). */
export function withoutMarkdownEnding(name: string): string {
  return name.replace(MARKDOWN_ENDING, '');
}

// Names given by a host that opens documents by URI; lives as long as the page.
const displayNames = new Map<string, string>();

/** Remembers the name to show for a path or URI; ignored when either is empty. */
export function registerDisplayName(path: string, name: string): void {
  if (path === '' || name === '') return;
  displayNames.set(path, name);
}

function decodeOrKeep(text: string, decode: (text: string) => string): string {
  try {
    return decode(text);
  } catch {
    return text;
  }
}

/** The name shown for a document: a registered name, else the last segment of the path or URI. */
export function displayName(path: string): string {
  const registered = displayNames.get(path);
  if (registered !== undefined) return registered;
  if (URI_WITH_AUTHORITY.test(path)) {
    const decoded = decodeOrKeep(path, decodeURIComponent);
    return decoded.split(/[/\\:]/).filter(Boolean).pop() ?? decoded;
  }
  return path.split(/[/\\]/).pop() || path;
}

/** The separator a path uses ("\" when it holds one), its folder and its file name. */
export function splitPath(path: string): { separator: string; folder: string; name: string } {
  const separator = path.includes('\\') ? '\\' : '/';
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return { separator, folder: cut < 0 ? '' : path.slice(0, cut), name: path.slice(cut + 1) };
}

/** The folder, the separator (unless the folder is empty) and the name. */
export function joinPath(folder: string, separator: string, name: string): string {
  return folder === '' ? name : folder + separator + name;
}

/**
 * The local file a link target names, resolved against the document's own
 * path for a relative target; null for an empty target, a URL, or a relative
 * target of an untitled document. "." and ".." stay unresolved; a fragment
 * ("#part", "^anchor") is cut off.
 */
export function resolveLinkPath(target: string, documentPath: string | null): string | null {
  const trimmed = target.trim();
  if (trimmed === '') return null;
  const absolute = ABSOLUTE.test(trimmed);
  if (!absolute && URI_SCHEME.test(trimmed)) return null;
  const decoded = decodeOrKeep(trimmed, decodeURI);
  let path: string;
  if (absolute) {
    path = decoded;
  } else {
    if (!documentPath) return null;
    const { separator, folder } = splitPath(documentPath);
    path = joinPath(folder, separator, decoded.split(/[\\/]/).join(separator));
  }
  const fragment = path.search(/[#^][^/\\]*$/);
  if (fragment >= 0) path = path.slice(0, fragment);
  return DRIVE_OR_UNC.test(path) ? path.replace(/\//g, '\\') : path;
}

/**
 * The path with "." segments, doubled separators and each ".." with the
 * segment before it dropped, by the text alone (links are not followed).
 * Separators are "/" already. The root ("/", "//" of a share, "C:") is kept;
 * a ".." at the root goes, a ".." leading a relative path stays.
 */
function withoutDotSegments(slashed: string): string {
  const root = /^(?:\/\/|\/|[a-z]:\/?)/i.exec(slashed)?.[0] ?? '';
  const kept: string[] = [];
  for (const segment of slashed.slice(root.length).split('/')) {
    if (segment === '' || segment === '.') continue;
    if (segment !== '..') kept.push(segment);
    else if (kept.length > 0 && kept[kept.length - 1] !== '..') kept.pop();
    else if (root === '') kept.push(segment);
  }
  const tail = kept.join('/');
  return root === '' && tail === '' ? '.' : root + tail;
}

function normalisedPath(path: string): string {
  const slashed = withoutDotSegments(path.trim().replace(/\\/g, '/'));
  return /^(?:[a-z]:|\/\/)/i.test(slashed) ? slashed.toLowerCase() : slashed;
}

/**
 * Whether two paths name the same file by their text alone: separators
 * unified, "." and ".." segments and doubled separators resolved; Windows
 * paths compared without letter case. `sameFile` also knows links.
 */
export function samePath(a: string, b: string): boolean {
  return normalisedPath(a) === normalisedPath(b);
}
