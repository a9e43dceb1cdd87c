// What both map captures put into an image besides the copy itself: the
// page's style rules, and the copy's pictures as data URLs, since an image
// fetches nothing.

/** The text of every style rule of the page (its adopted sheets too), one a line; sheets whose rules cannot be read are left out. */
export function collectPageCss(doc: Document = document): string {
  return [...Array.from(doc.styleSheets), ...(doc.adoptedStyleSheets ?? [])]
    .map(rulesText)
    .filter((text) => text !== '')
    .join('\n');
}

/** Style files' text by address: they do not change while the page runs. */
const fetchedSheets = new Map<string, Promise<string | null>>();

function sheetFileText(href: string): Promise<string | null> {
  let text = fetchedSheets.get(href);
  if (!text) {
    text = fetch(href)
      .then((response) => (response.ok ? response.text() : null))
      .catch(() => null);
    fetchedSheets.set(href, text);
    // A file that did not come is asked for again next time.
    void text.then((got) => got === null && fetchedSheets.delete(href));
  }
  return text;
}

function rulesText(sheet: CSSStyleSheet): string {
  try {
    return Array.from(sheet.cssRules, (rule) => rule.cssText).join('\n');
  } catch {
    return '';
  }
}

/**
 * The page's style rules as written: each style element's text, each style
 * file's text, and the rules of sheets made in script. Rules read back one by
 * one lose what a shorthand built of variables sets where a longhand overrides
 * part of it, so the written text is preferred.
 */
export async function pageStyleText(doc: Document = document): Promise<string> {
  const texts = await Promise.all(
    Array.from(doc.styleSheets, async (sheet) => {
      if (sheet.disabled) return '';
      const owner = sheet.ownerNode;
      const written = owner instanceof HTMLStyleElement ? owner.textContent : sheet.href ? await sheetFileText(sheet.href) : null;
      const text = written ?? rulesText(sheet);
      const media = sheet.media.mediaText;
      return media && media !== 'all' ? `@media ${media} {\n${text}\n}` : text;
    }),
  );
  for (const sheet of doc.adoptedStyleSheets ?? []) texts.push(rulesText(sheet));
  return texts.join('\n');
}

/** The blob as a base64 data URL. */
export function readAsDataURL(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as string);
    reader.onerror = () => reject(reader.error ?? new Error('The image could not be read.'));
    reader.readAsDataURL(blob);
  });
}

/**
 * Replaces the address of every image under `root` by a data URL of what it
 * fetches, each address fetched once; an image that cannot be fetched stays as it is.
 */
export async function inlineImages(root: ParentNode): Promise<void> {
  const fetched = new Map<string, Promise<string | null>>();
  const dataUrl = (src: string) =>
    fetch(src)
      .then((response) => response.blob())
      .then(readAsDataURL)
      .catch(() => null);
  await Promise.all(
    Array.from(root.querySelectorAll('img'), async (img) => {
      const src = img.getAttribute('src');
      if (!src || src.startsWith('data:')) return;
      if (!fetched.has(src)) fetched.set(src, dataUrl(src));
      const url = await fetched.get(src)!;
      if (url !== null) img.setAttribute('src', url);
    }),
  );
}
