// The page's client of the garden worker. One worker for the whole page,
// started on the first request or earlier by `warm` (its start loads and
// compiles the engine, most of a first garden's wait); each renderer keeps at most one request in
// the worker and one waiting, a newer one replacing the waiting one (which
// resolves null unsent), so a drag never queues a backlog of gardens.
import type { GardenPlan, GardenReply } from './gardenProtocol';
import type { Seed } from './random';

/** The part of a Worker the client uses. */
export interface GardenWorker {
  postMessage(message: unknown): void;
  terminate(): void;
  onmessage: ((event: MessageEvent<GardenReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  onmessageerror: ((event: MessageEvent) => void) | null;
}

/** (plan) → the SVG data URL of the garden, or null when it failed or was replaced. */
export type GardenRenderer = (plan: GardenPlan) => Promise<string | null>;

export interface GardenClient {
  createGardenRenderer(style: string, seed: Seed): GardenRenderer;
  /** Starts the worker ahead of the first request, so the engine loads meanwhile; quiet when it cannot start. */
  warm(): void;
}

/** A client over workers made by `makeWorker` (which may throw). */
export function createGardenClient(makeWorker: () => GardenWorker): GardenClient {
  let worker: GardenWorker | null = null;
  let nextId = 0;
  const pending = new Map<number, (url: string | null) => void>();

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
        const { id, url, error } = event.data;
        const resolve = pending.get(id);
        if (!resolve) return;
        if (error !== undefined) console.warn('flora garden failed:', error);
        pending.delete(id);
        resolve(url);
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

  const send = (message: { plan: GardenPlan; style: string; seed: Seed }): Promise<string | null> => {
    const w = started();
    if (!w) return Promise.resolve(null);
    const id = nextId++;
    return new Promise((resolve) => {
      pending.set(id, resolve);
      w.postMessage({ id, ...message });
    });
  };

  return {
    warm() {
      started();
    },
    createGardenRenderer(style, seed) {
      let busy = false;
      let waiting: { plan: GardenPlan; resolve: (url: string | null) => void } | null = null;
      const run = (plan: GardenPlan, resolve: (url: string | null) => void): void => {
        busy = true;
        void send({ plan, style, seed }).then((url) => {
          busy = false;
          resolve(url);
          const next = waiting;
          waiting = null;
          if (next) run(next.plan, next.resolve);
        });
      };
      return (plan) =>
        new Promise((resolve) => {
          if (!busy) return run(plan, resolve);
          waiting?.resolve(null);
          waiting = { plan, resolve };
        });
    },
  };
}

const pageClient = createGardenClient(
  () => new Worker(new URL('./floraGarden.ts', import.meta.url), { type: 'module' }) as unknown as GardenWorker,
);

/** A renderer of gardens in one style and seed, drawn by the page's garden worker. */
export const createGardenRenderer: GardenClient['createGardenRenderer'] = (style, seed) =>
  pageClient.createGardenRenderer(style, seed);

/** Starts the page's garden worker before its first garden is asked for. */
export const warmGardenWorker = (): void => pageClient.warm();
