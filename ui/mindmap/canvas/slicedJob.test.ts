import { describe, expect, it } from 'vitest';
import { runSliced, type SliceScheduler } from './slicedJob';

/** A clock that moves only when a step says so, and deferrals that run when the test says so. */
function fakeScheduler() {
  let time = 0;
  const queue: { kind: 'later' | 'afterPaint'; work: () => void }[] = [];
  const scheduler: SliceScheduler = {
    now: () => time,
    later: (work) => void queue.push({ kind: 'later', work }),
    afterPaint: (work) => void queue.push({ kind: 'afterPaint', work }),
  };
  return {
    scheduler,
    queue,
    spend: (ms: number) => void (time += ms),
    /** Runs the next deferred slice; false when none waits. */
    next(): boolean {
      const entry = queue.shift();
      entry?.work();
      return entry !== undefined;
    },
  };
}

/** A job of `count` steps, each taking `ms` on the fake clock; `ran` lists the steps done. */
function* steps(fake: ReturnType<typeof fakeScheduler>, count: number, ms: number, ran: number[], failAt = -1): Generator<number, void> {
  for (let i = 0; i < count; i++) {
    if (i === failAt) throw new Error('step failed');
    fake.spend(ms);
    ran.push(i);
    yield (i + 1) / count;
  }
}

describe('runSliced', () => {
  it('runs nothing until the page has painted, then slices of the budget with the progress between them', () => {
    const fake = fakeScheduler();
    const ran: number[] = [];
    const progress: number[] = [];
    let done = 0;
    runSliced(steps(fake, 10, 15, ran), { onProgress: (f) => progress.push(f), onDone: () => done++ }, fake.scheduler, 40);
    expect(ran).toEqual([]);
    expect(fake.queue.map((entry) => entry.kind)).toEqual(['afterPaint']);
    const slices: number[][] = [];
    while (fake.next()) slices.push(ran.splice(0));
    // A step runs as long as the slice's time is not used up: three steps of 15 ms reach 45 ms.
    expect(slices).toEqual([[0, 1, 2], [3, 4, 5], [6, 7, 8], [9]]);
    expect(progress).toEqual([0.3, 0.6, 0.9]);
    expect(done).toBe(1);
  });

  it('gives each step longer than the budget a slice of its own', () => {
    const fake = fakeScheduler();
    const ran: number[] = [];
    runSliced(steps(fake, 3, 100, ran), { onDone: () => {} }, fake.scheduler, 40);
    const slices: number[][] = [];
    while (fake.next()) slices.push(ran.splice(0));
    expect(slices).toEqual([[0], [1], [2], []]);
  });

  it('runs no further slice once stopped, and never reports the end', () => {
    const fake = fakeScheduler();
    const ran: number[] = [];
    let done = 0;
    const stop = runSliced(steps(fake, 10, 30, ran), { onDone: () => done++ }, fake.scheduler, 40);
    fake.next();
    stop();
    while (fake.next());
    expect(ran).toEqual([0, 1]);
    expect(done).toBe(0);
  });

  it('hands a failing step to onError and stops there', () => {
    const fake = fakeScheduler();
    const ran: number[] = [];
    const errors: unknown[] = [];
    let done = 0;
    runSliced(steps(fake, 10, 30, ran, 3), { onDone: () => done++, onError: (e) => errors.push(e) }, fake.scheduler, 40);
    while (fake.next());
    expect(ran).toEqual([0, 1, 2]);
    expect(errors.map((e) => (e as Error).message)).toEqual(['step failed']);
    expect(done).toBe(0);
  });

  it('waits for a promise the job yields before its next slice, and not at all once stopped', async () => {
    for (const stopWhileWaiting of [false, true]) {
      const fake = fakeScheduler();
      let release = () => {};
      const elsewhere = new Promise<void>((resolve) => (release = resolve));
      const ran: string[] = [];
      const job = (function* () {
        ran.push('before');
        yield elsewhere;
        ran.push('after');
        yield 1;
      })();
      const stop = runSliced(job, { onDone: () => ran.push('done') }, fake.scheduler, 40);
      fake.next();
      expect([ran, fake.queue.length]).toEqual([['before'], 0]);
      if (stopWhileWaiting) stop();
      release();
      await elsewhere;
      while (fake.next());
      expect(ran).toEqual(stopWhileWaiting ? ['before'] : ['before', 'after', 'done']);
    }
  });
});
