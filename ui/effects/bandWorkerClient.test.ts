import { afterEach, describe, expect, it, vi } from 'vitest';
import type { BandJob, BandReply } from '../flowers/bandJobs';
import { createBandDispatcher, type BandWorkerLike } from './bandWorkerClient';

class FakeWorker implements BandWorkerLike {
  posted: { message: unknown; transfer?: Transferable[] }[] = [];
  onmessage: ((event: MessageEvent) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  terminated = false;
  postMessage(message: unknown, transfer?: Transferable[]) {
    this.posted.push({ message, transfer });
  }
  terminate() {
    this.terminated = true;
  }
  reply(data: BandReply) {
    this.onmessage!({ data } as MessageEvent);
  }
  fail(message: string) {
    this.onerror!({ message, preventDefault() {} } as ErrorEvent);
  }
}

const job = (id: number): BandJob => ({ id, width: 400, height: 1000, scale: 1, seed: 'untitled#band0', style: 'tovrel', text: [], keep: [], growMs: 3200 });
const canvas = (name: string) => ({ name }) as unknown as OffscreenCanvas;

function setup() {
  const workers: FakeWorker[] = [];
  const jobs = createBandDispatcher(() => {
    workers.push(new FakeWorker());
    return workers.at(-1)!;
  });
  return { workers, jobs };
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe('the band job dispatcher', () => {
  it('starts one worker on first use and numbers jobs from 0', () => {
    const { workers, jobs } = setup();
    expect(workers).toEqual([]);
    expect([jobs.nextJobId(), jobs.nextJobId(), jobs.nextJobId()]).toEqual([0, 1, 2]);
    const offscreen = canvas('a');
    jobs.grow(job(0), offscreen, () => {});
    jobs.grow(job(1), canvas('b'), () => {});
    expect(workers.length).toBe(1);
    expect(workers[0]!.posted[0]).toEqual({ message: { type: 'grow', job: job(0), canvas: offscreen }, transfer: [offscreen] });
  });

  it('hands each reply to the handler of its job once', () => {
    const { workers, jobs } = setup();
    const heard: [string, BandReply][] = [];
    jobs.grow(job(0), canvas('a'), (reply) => heard.push(['a', reply]));
    jobs.grow(job(1), canvas('b'), (reply) => heard.push(['b', reply]));
    workers[0]!.reply({ id: 1, ok: true });
    workers[0]!.reply({ id: 1, ok: true });
    workers[0]!.reply({ id: 0, ok: true });
    expect(heard).toEqual([
      ['b', { id: 1, ok: true }],
      ['a', { id: 0, ok: true }],
    ]);
    expect(jobs.waiting()).toEqual([]);
  });

  it('warns of a failed job and still answers its handler', () => {
    const { workers, jobs } = setup();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const heard: BandReply[] = [];
    jobs.grow(job(4), canvas('a'), (reply) => heard.push(reply));
    workers[0]!.reply({ id: 4, ok: false, error: 'Error: no 2d context' });
    expect(warn).toHaveBeenCalledWith('flora band failed:', 'Error: no 2d context');
    expect(heard).toEqual([{ id: 4, ok: false, error: 'Error: no 2d context' }]);
  });

  it('fails every waiting job when the worker stops, and starts a new one for the next job', () => {
    const { workers, jobs } = setup();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const heard: BandReply[] = [];
    jobs.grow(job(0), canvas('a'), (reply) => heard.push(reply));
    jobs.grow(job(1), canvas('b'), (reply) => heard.push(reply));
    workers[0]!.fail('engine did not load');
    expect(workers[0]!.terminated).toBe(true);
    expect(heard).toEqual([
      { id: 0, ok: false, error: 'engine did not load' },
      { id: 1, ok: false, error: 'engine did not load' },
    ]);
    expect(warn).toHaveBeenCalledTimes(2);
    jobs.grow(job(2), canvas('c'), () => {});
    expect(workers.length).toBe(2);
    expect(workers[1]!.posted.length).toBe(1);
  });

  it('cancels a job: the worker is told and a late reply reaches no one', () => {
    const { workers, jobs } = setup();
    const heard: BandReply[] = [];
    jobs.grow(job(3), canvas('a'), (reply) => heard.push(reply));
    jobs.cancel(3);
    workers[0]!.reply({ id: 3, ok: true });
    expect(workers[0]!.posted.at(-1)!.message).toEqual({ type: 'cancel', id: 3 });
    expect(heard).toEqual([]);
  });
});
