// Long work on the page's thread, cut into slices so the window keeps
// answering: a job is a generator that yields its progress (0 to 1) at every
// point where it may pause, or a promise of work done elsewhere (a worker)
// that it waits for. The runner runs it for up to a slice's budget, then
// gives the event loop back to the page (input, painting) before the next
// slice, and reports the progress the job gave last.

/** What a job yields: its progress, or a promise the runner waits for before the job goes on. */
export type JobStep = number | PromiseLike<unknown>;

/** How long one slice may run before the page gets the event loop back. */
export const SLICE_BUDGET_MS = 40;

/** The clock and the deferral a runner uses; tests give fakes. */
export interface SliceScheduler {
  now(): number;
  /** Runs `work` in a later task. */
  later(work: () => void): void;
  /** Runs `work` after the page has painted what it shows now. */
  afterPaint(work: () => void): void;
}

/** The page's own clock, `setTimeout` between slices, and a frame then a task before the first slice. */
export const pageScheduler: SliceScheduler = {
  now: () => performance.now(),
  later: (work) => void setTimeout(work, 0),
  afterPaint: (work) => void requestAnimationFrame(() => setTimeout(work, 0)),
};

export interface SlicedJobHandlers {
  /** After each slice that did not finish the job: how far it got, from 0 to 1. */
  onProgress?(fraction: number): void;
  onDone(): void;
  /** The job threw; it is not resumed. */
  onError?(error: unknown): void;
}

/**
 * Runs `job` in slices of about `budgetMs`, the first once the page has
 * painted; gives a function that stops it before its next slice.
 */
export function runSliced(
  job: Iterator<JobStep, void>,
  handlers: SlicedJobHandlers,
  scheduler: SliceScheduler = pageScheduler,
  budgetMs = SLICE_BUDGET_MS,
): () => void {
  let stopped = false;
  const slice = (): void => {
    if (stopped) return;
    const end = scheduler.now() + budgetMs;
    let fraction = 0;
    try {
      for (;;) {
        const step = job.next();
        if (step.done) {
          stopped = true;
          handlers.onDone();
          return;
        }
        if (typeof step.value !== 'number') {
          // The job waits on work elsewhere: the next slice starts once it is done, whatever its outcome.
          const resume = () => {
            if (!stopped) scheduler.later(slice);
          };
          step.value.then(resume, resume);
          return;
        }
        fraction = step.value;
        if (scheduler.now() >= end) break;
      }
    } catch (error) {
      stopped = true;
      if (handlers.onError) handlers.onError(error);
      else throw error;
      return;
    }
    handlers.onProgress?.(fraction);
    scheduler.later(slice);
  };
  scheduler.afterPaint(slice);
  return () => {
    stopped = true;
  };
}

/** The steps of `job`, their progress mapped onto the range from `from` to `to`; gives what the job gives. */
export function* within<T>(job: Generator<JobStep, T>, from: number, to: number): Generator<JobStep, T> {
  for (;;) {
    const step = job.next();
    if (step.done) return step.value;
    yield typeof step.value === 'number' ? from + (to - from) * step.value : step.value;
  }
}

/** Runs `job` to its end at once; for work small enough to need no slices. */
export function runToEnd(job: Iterator<JobStep, void>): void {
  while (!job.next().done);
}
