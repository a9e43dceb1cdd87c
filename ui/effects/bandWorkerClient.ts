// The window's one text-band worker for every editor view's flower bands:
// started on first use, its replies go through one dispatcher that calls the
// handler waiting for the reply's job id, once. Job ids run per window.
import type { BandJob, BandReply, PictureJob } from '../flowers/bandJobs';
import { startBandWorker } from '../flowers/bandWorker';

/** What the dispatcher needs of a worker. */
export interface BandWorkerLike {
  postMessage(message: unknown, transfer?: Transferable[]): void;
  onmessage: ((event: MessageEvent) => void) | null;
  onerror: ((event: ErrorEvent) => void) | null;
  terminate(): void;
}

export type BandReplyHandler = (reply: BandReply) => void;

/** The band jobs of one window over workers made by `start`. */
export function createBandDispatcher(start: () => BandWorkerLike) {
  let worker: BandWorkerLike | null = null;
  let nextId = 0;
  const handlers = new Map<number, BandReplyHandler>();

  const dispatch = (reply: BandReply): void => {
    if (!reply.ok) console.warn('flora band failed:', reply.error);
    const handler = handlers.get(reply.id);
    handlers.delete(reply.id);
    handler?.(reply);
  };

  const getBandWorker = (): BandWorkerLike => {
    if (worker) return worker;
    const started = start();
    started.onmessage = (event) => dispatch(event.data as BandReply);
    // A worker that failed (its engine did not load) answers no job: every
    // waiting job fails, and the next job starts a new worker.
    started.onerror = (event) => {
      event.preventDefault();
      started.terminate();
      if (worker === started) worker = null;
      const message = event.message || 'the band worker stopped';
      for (const id of [...handlers.keys()]) dispatch({ id, ok: false, error: message });
    };
    worker = started;
    return started;
  };

  return {
    getBandWorker,
    /** The next job id of this window. */
    nextJobId: (): number => nextId++,
    /** Sends a job with its canvas; `onReply` hears its one answer. */
    grow(job: BandJob, canvas: OffscreenCanvas, onReply: BandReplyHandler): void {
      handlers.set(job.id, onReply);
      getBandWorker().postMessage({ type: 'grow', job, canvas }, [canvas]);
    },
    /** Asks for a finished garden as a picture; `onReply` hears its one answer. */
    picture(job: PictureJob, onReply: BandReplyHandler): void {
      handlers.set(job.id, onReply);
      getBandWorker().postMessage({ type: 'picture', job });
    },
    /** Stops a job's growth animation; no answer comes. */
    cancel(id: number): void {
      handlers.delete(id);
      worker?.postMessage({ type: 'cancel', id });
    },
    /** Job ids still waiting for their answer. */
    waiting: (): number[] => [...handlers.keys()],
  };
}

export const bandJobs = createBandDispatcher(startBandWorker);

/** The window's text-band worker, started on first use. */
export const getBandWorker = bandJobs.getBandWorker;
