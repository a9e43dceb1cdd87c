// The page's client of the garden worker. One worker for the whole page,
// started on the first request or earlier by `warm` (its start loads and
// compiles the engine, most of a first garden's wait); each renderer keeps at most one request in
// the worker and one waiting, a newer one replacing the waiting one (which
// resolves null unsent), so a drag never queues a backlog of gardens; the
// one in the worker is then cancelled, as nothing waits for it any more; a
// request whose signal aborts is dropped or cancelled the same way at once. An
// SVG asked for (the map's image export) goes straight to the worker.
// A raster comes back as an object URL of its PNG, which its taker lets go
// of with `releaseGardenUrl` once it no longer shows it.
import type { GardenForm, GardenParts, GardenPlan, GardenReply } from './gardenProtocol';
import type { Seed } from './random';

/** The part of a Worker the client uses. */
export interface GardenWorker {
  postMessage(message: unknown): void;
  terminate(): void;
  onmessage: ((event: MessageEvent<GardenReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  onmessageerror: ((event: MessageEvent) => void) | null;
}

/**
 * (plan, form) → the garden's URL (a raster's object URL, or the SVG data
 * URL), or null when it failed, was replaced or was called off by `signal`.
 */
export type GardenRenderer = (plan: GardenPlan, form?: GardenForm, signal?: AbortSignal) => Promise<string | null>;

/** Lets go of a garden URL the page no longer shows (a raster's PNG). */
export function releaseGardenUrl(url: string): void {
  if (url.startsWith('blob:')) URL.revokeObjectURL(url);
}

export interface GardenClient {
  createGardenRenderer(style: string, seed: Seed): GardenRenderer;
  /** The worker's times of the last rasters it answered, oldest first. */
  times(): GardenParts[];
  /** Starts the worker ahead of the first request, so the engine loads meanwhile; quiet when it cannot start. */
  warm(): void;
}

/** A client over workers made by `makeWorker` (which may throw). */
export function createGardenClient(makeWorker: () => GardenWorker): GardenClient {
  let worker: GardenWorker | null = null;
  let nextId = 0;
  const pending = new Map<number, (url: string | null) => void>();
  const times: GardenParts[] = [];
  // The URL a reply gives: a raster's PNG becomes an object URL here.
  const urlOf = (reply: GardenReply): string | null => (reply.png ? URL.createObjectURL(reply.png) : reply.url);

  const failAll = (): void => {
    worker?.terminate();
    worker = null;
    const waiting = [...pending.values()];
    pending.clear();
    for (const resolve of waiting) resolve(null);
  };

  const started = (): GardenWorker | null => {
    if (worker) return worker;
    try {
      const w = makeWorker();
      w.onmessage = (event) => {
        const { id, error } = event.data;
        const resolve = pending.get(id);
        if (!resolve) return;
        if (error !== undefined) console.warn('flora garden failed:', error);
        if (event.data.parts) {
          times.push(event.data.parts);
          if (times.length > 8) times.shift();
        }
        pending.delete(id);
        resolve(urlOf(event.data));
      };
      w.onerror = () => {
        if (worker === w) failAll();
      };
      w.onmessageerror = () => {
        if (worker === w) failAll();
      };
      worker = w;
      return w;
    } catch (error) {
      console.warn('flora garden failed:', String(error));
      return null;
    }
  };

  /** Sends a request; `sent` hears its id. */
  const send = (message: { plan: GardenPlan; style: string; seed: Seed; form?: GardenForm }, sent?: (id: number) => void): Promise<string | null> => {
    const w = started();
    if (!w) return Promise.resolve(null);
    const id = nextId++;
    sent?.(id);
    return new Promise((resolve) => {
      pending.set(id, resolve);
      w.postMessage({ id, ...message });
    });
  };

  return {
    times: () => [...times],
    warm() {
      started();
    },
    createGardenRenderer(style, seed) {
      let busy = false;
      type Asked = { plan: GardenPlan; form: GardenForm | undefined; resolve: (url: string | null) => void };
      let waiting: Asked | null = null;
      /** The request in the worker, until it is cancelled or answered, and what it was asked with. */
      let inWorker: number | null = null;
      let current: Asked | null = null;
      const run = (asked: Asked): void => {
        const { plan, form, resolve } = asked;
        busy = true;
        current = asked;
        const message = form === undefined ? { plan, style, seed } : { plan, style, seed, form };
        void send(message, (id) => (inWorker = id)).then((url) => {
          busy = false;
          inWorker = null;
          current = null;
          resolve(url);
          const next = waiting;
          waiting = null;
          if (next) run(next);
        });
      };
      /** Tells the worker to drop the request it works on: nothing waits for that answer any more. */
      const cancelInWorker = (): void => {
        if (inWorker !== null && worker) worker.postMessage({ cancel: inWorker });
        inWorker = null;
      };
      return (plan, form, signal) => {
        if (form === 'svg') return send({ plan, style, seed, form });
        if (signal?.aborted) return Promise.resolve(null);
        return new Promise((resolve) => {
          const asked: Asked = { plan, form, resolve };
          // Called off (its geometry is out of date): a waiting request leaves the queue, one in the worker is cancelled at once.
          signal?.addEventListener(
            'abort',
            () => {
              if (waiting === asked) {
                waiting = null;
                resolve(null);
              } else if (current === asked) cancelInWorker();
            },
            { once: true },
          );
          if (!busy) return run(asked);
          waiting?.resolve(null);
          waiting = asked;
          cancelInWorker();
        });
      };
    },
  };
}

const pageClient = createGardenClient(
  () => new Worker(new URL('./floraGarden.ts', import.meta.url), { type: 'module' }) as unknown as GardenWorker,
);

/** A renderer of gardens in one style and seed, drawn by the page's garden worker. */
export const createGardenRenderer: GardenClient['createGardenRenderer'] = (style, seed) =>
  pageClient.createGardenRenderer(style, seed);

/** The page's garden worker's times of its last rasters, oldest first. */
export const gardenWorkerTimes = (): GardenParts[] => pageClient.times();

/** Starts the page's garden worker before its first garden is asked for. */
export const warmGardenWorker = (): void => pageClient.warm();
