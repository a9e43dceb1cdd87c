// The engine's parse of a large body in a worker, so the page's thread only
// builds the nodes (in steps it can pause between). The worker starts for a
// parse and ends when none waits, handing back the memory its engine took.

/** A parse not answered by then is given up, and the caller parses on its own thread. */
const ANSWER_LIMIT_MS = 30_000;

let worker: Worker | null = null;
let failed = false;
let nextId = 1;
const waiting = new Map<number, (ints: Int32Array | null) => void>();

function settleAll(): void {
  const left = [...waiting.values()];
  waiting.clear();
  for (const settle of left) settle(null);
}

function startWorker(): Worker | null {
  if (worker || failed || typeof Worker === 'undefined') return worker;
  try {
    worker = new Worker(new URL('./parse.worker.ts', import.meta.url), { type: 'module' });
  } catch {
    failed = true;
    return null;
  }
  worker.onmessage = (event: MessageEvent<{ id: number; ints: Int32Array | null }>) => {
    waiting.get(event.data.id)?.(event.data.ints);
    waiting.delete(event.data.id);
    if (waiting.size === 0) {
      worker?.terminate();
      worker = null;
    }
  };
  // A worker that fails leaves its parses to the page, now and from then on.
  worker.onerror = (event) => {
    event.preventDefault();
    console.warn('the parse worker failed:', event.message);
    worker?.terminate();
    worker = null;
    failed = true;
    settleAll();
  };
  return worker;
}

/** A parse asked for ahead of its use (see `parseAhead`), until a parse of the same body takes it. */
let ahead: { body: string; answer: Promise<Int32Array | null> } | null = null;

/**
 * Starts the worker's parse of `body` now, so that it runs while the page is
 * still busy elsewhere (drawing the pane a build starts in): the next
 * `parseOffThread` of the same body takes its answer instead of asking anew.
 */
export function parseAhead(body: string): void {
  if (ahead?.body === body) return;
  ahead = null;
  const answer = parseOffThread(body);
  if (answer) ahead = { body, answer };
}

/**
 * The engine's answer for `body`, read in a worker (`buildNodes` input of
 * `mindTreeFromParseSteps`); resolves to null when the worker could not
 * parse it. Null at once where no worker can run: the caller parses itself.
 */
export function parseOffThread(body: string): Promise<Int32Array | null> | null {
  const early = ahead;
  ahead = null;
  if (early && early.body === body) return early.answer;
  const running = startWorker();
  if (!running) return null;
  const id = nextId++;
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      waiting.delete(id);
      resolve(null);
    }, ANSWER_LIMIT_MS);
    waiting.set(id, (ints) => {
      clearTimeout(timer);
      resolve(ints);
    });
    running.postMessage({ id, body });
  });
}
