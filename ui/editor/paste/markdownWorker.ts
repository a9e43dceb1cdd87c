// One worker per page for the HTML-to-Markdown conversion of pastes,
// started on the first paste. Where no worker can run, the page converts,
// with the converter loaded on that first use: it is not part of the page's
// start-up code.

/** The Markdown of clipboard `html`, converted on the page. */
export function convertOnPage(html: string): Promise<string> {
  return import('./htmlToMarkdown').then(({ htmlToMarkdown }) => htmlToMarkdown(html));
}

let worker: Worker | null = null;
let nextId = 1;
let failed = false;
const waiting = new Map<number, (markdown: string | null) => void>();

function startWorker(): Worker | null {
  if (worker || failed || typeof Worker === 'undefined') return worker;
  try {
    worker = new Worker(new URL('./htmlToMarkdown.worker.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
  worker.onmessage = (event: MessageEvent<{ id: number; markdown: string }>) => {
    waiting.get(event.data.id)?.(event.data.markdown);
    waiting.delete(event.data.id);
  };
  // A worker that fails leaves its conversions to the page, now and from then on.
  worker.onerror = (event) => {
    event.preventDefault();
    console.warn('the paste worker failed:', event.message);
    worker?.terminate();
    worker = null;
    failed = true;
    const left = [...waiting.values()];
    waiting.clear();
    for (const settle of left) settle(null);
  };
  return worker;
}

/** The Markdown of clipboard `html`, converted in the worker (or here when there is none). */
export function convertPastedHtml(html: string): Promise<string> {
  const running = startWorker();
  if (!running) return convertOnPage(html);
  const id = nextId++;
  return new Promise((resolve) => {
    waiting.set(id, (markdown) => resolve(markdown ?? convertOnPage(html)));
    running.postMessage({ id, html });
  });
}
