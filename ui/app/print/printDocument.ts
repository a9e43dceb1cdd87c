// Print: the document (or, with the map alone on screen, the map's image)
// put into a root element that the print style sheet shows alone, printed
// through the host, and the page set back (the root emptied) once the host
// says "afterprint".
// One print at a time; a request meanwhile is dropped.
import { exportMindmapImage } from '../../mindmap/export';
import { printWebview } from '../../host/webview';
import { firstHeadingTitle } from '../files/headings';
import { withoutMarkdownEnding } from '../files/paths';
import { flushPendingEdits } from '../pendingFlush';
import { appStore } from '../store';
import { documentPrintArticle } from './printArticle';
import './print.css';

/** How long a print may stay open without its "afterprint". */
export const printTimeoutMs = 300_000;
/** How long printing waits for the root's images to load. */
const imageWaitMs = 4_000;
const printVariables = ['--ed-font', '--ed-heading-font', '--ed-quote-font', '--ed-code-font'];

let printInProgress = false;

/** The page's print root, added at the end of the body by the first print. */
export function ensurePrintRoot(): HTMLElement {
  let root = document.getElementById('print-root');
  if (!root) {
    root = document.createElement('div');
    root.id = 'print-root';
    document.body.append(root);
  }
  return root;
}

function copyEditorFonts(root: HTMLElement): void {
  const editor = document.querySelector('.editor-wrap');
  const style = editor ? getComputedStyle(editor) : null;
  for (const name of printVariables) {
    const value = style?.getPropertyValue(name).trim() ?? '';
    if (value) root.style.setProperty(name, value);
    else root.style.removeProperty(name);
  }
}

function clearRoot(root: HTMLElement): void {
  for (const image of root.querySelectorAll<HTMLImageElement>('img.print-mind')) {
    if (image.src.startsWith('blob:')) URL.revokeObjectURL(image.src);
  }
  root.replaceChildren();
}

/** Waits until the root's images have loaded or failed, at most a few seconds. */
export async function waitForPrintImages(root: HTMLElement): Promise<void> {
  const pending = [...root.querySelectorAll('img')].filter((image) => !image.complete);
  if (pending.length === 0) return;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<void>((resolve) => {
    timer = setTimeout(resolve, imageWaitMs);
  });
  await Promise.race([Promise.all(pending.map((image) => image.decode().catch(() => undefined))), limit]);
  clearTimeout(timer);
}

/** The page title while printing: the first heading, else the file's name without its ending, else null. */
export function printTitle(markdown: string, filePath: string | null): string | null {
  const title = firstHeadingTitle(markdown) ?? (filePath ? filePath.slice(Math.max(filePath.lastIndexOf('/'), filePath.lastIndexOf('\\')) + 1) : '');
  return title ? withoutMarkdownEnding(title) : null;
}

/** Prints through the host and waits for "afterprint" (or the time limit); the page's own print when the host fails. */
async function printAndWaitForClose(): Promise<void> {
  let ended: () => void = () => {};
  const closed = new Promise<void>((resolve) => {
    ended = resolve;
  });
  window.addEventListener('afterprint', ended);
  const timer = setTimeout(ended, printTimeoutMs);
  try {
    try {
      await printWebview();
    } catch {
      window.print();
    }
    await closed;
  } finally {
    window.removeEventListener('afterprint', ended);
    clearTimeout(timer);
  }
}

/** Fills the root with what is printed; false when there is nothing to print (a map that cannot be exported). */
async function fillRoot(root: HTMLElement, mode: string, splitView: boolean, markdown: string): Promise<boolean> {
  if (mode === 'mindmap' && !splitView) {
    const svg = await exportMindmapImage('svg');
    if (!svg) return false;
    const image = document.createElement('img');
    image.className = 'print-mind';
    image.src = URL.createObjectURL(svg);
    root.append(image);
    return true;
  }
  root.append(await documentPrintArticle(markdown));
  return true;
}

/** Prints the document shown in the window; never rejects. A request while a print runs is dropped. */
export async function printDocument(): Promise<void> {
  if (printInProgress) return;
  printInProgress = true;
  const title = document.title;
  const root = ensurePrintRoot();
  try {
    flushPendingEdits();
    const { mode, splitView, markdown, filePath } = appStore.getState();
    copyEditorFonts(root);
    clearRoot(root);
    if (!(await fillRoot(root, mode, splitView, markdown))) return;
    await waitForPrintImages(root);
    const printed = printTitle(markdown, filePath);
    if (printed !== null) document.title = printed;
    document.documentElement.classList.add('printing');
    await printAndWaitForClose();
  } catch (reason) {
    console.error('print failed', reason);
  } finally {
    // Nothing printed stays in the page: no image, no drawing, no style rule.
    clearRoot(root);
    document.documentElement.classList.remove('printing');
    document.title = title;
    printInProgress = false;
  }
}
