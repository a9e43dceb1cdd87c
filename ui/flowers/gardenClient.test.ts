import { afterEach, describe, expect, it, vi } from 'vitest';
import { createGardenClient, releaseGardenUrl, type GardenWorker } from './gardenClient';
import type { GardenPlan, GardenReply, GardenRequest } from './gardenProtocol';

/** A worker that keeps what it is sent and answers when told to. */
class FakeWorker implements GardenWorker {
  sent: GardenRequest[] = [];
  terminated = false;
  onmessage: ((event: MessageEvent<GardenReply>) => void) | null = null;
  onerror: ((event: Event) => void) | null = null;
  onmessageerror: ((event: MessageEvent) => void) | null = null;
  postMessage(message: unknown): void {
    this.sent.push(message as GardenRequest);
  }
  terminate(): void {
    this.terminated = true;
  }
  reply(reply: GardenReply): void {
    this.onmessage?.({ data: reply } as MessageEvent<GardenReply>);
  }
  fail(): void {
    this.onerror?.(new Event('error'));
  }
}

const plan = (width: number): GardenPlan => ({ width, height: 10, stems: [], blooms: [], keepOut: [], unit: 20 });
const settled = () => new Promise((resolve) => setTimeout(resolve, 0));

function client() {
  const workers: FakeWorker[] = [];
  const made = createGardenClient(() => {
    const w = new FakeWorker();
    workers.push(w);
    return w;
  });
  return { workers, made };
}

describe('the garden client', () => {
  afterEach(() => vi.restoreAllMocks());

  it('numbers requests from 0 on one page-wide worker and resolves each with its own reply', async () => {
    const { workers, made } = client();
    const first = made.createGardenRenderer('tovrel', 1)(plan(1));
    const second = made.createGardenRenderer('delft', 'x')(plan(2));
    expect(workers).toHaveLength(1);
    expect(workers[0]!.sent.map((m) => [m.id, m.style, m.seed, m.plan.width])).toEqual([[0, 'tovrel', 1, 1], [1, 'delft', 'x', 2]]);
    workers[0]!.reply({ id: 0, url: 'data:a' });
    workers[0]!.reply({ id: 1, url: 'data:b' });
    expect(await Promise.all([first, second])).toEqual(['data:a', 'data:b']);
  });

  it("keeps the worker's times of its last eight rasters, oldest first", async () => {
    const { workers, made } = client();
    const render = made.createGardenRenderer('tovrel', 1);
    for (let k = 0; k < 10; k++) {
      const url = render(plan(k + 1));
      workers[0]!.reply({ id: k, url: 'data:a', ...(k === 4 ? {} : { parts: { grow: k, scene: 1, draw: 2, encode: 3 } }) });
      await url;
    }
    // Nine rasters came with their times (the fifth reply without): the first is let go.
    expect(made.times().map((t) => t.grow)).toEqual([1, 2, 3, 5, 6, 7, 8, 9]);
  });

  it('logs a failed garden and resolves null', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { workers, made } = client();
    const result = made.createGardenRenderer('nope', 1)(plan(1));
    const error = 'Error: flora: unknown style "nope". Known: …';
    workers[0]!.reply({ id: 0, url: null, error });
    expect(await result).toBeNull();
    expect(warn).toHaveBeenCalledWith('flora garden failed:', error);
  });

  it('keeps one request in the worker and one waiting per renderer; a replaced waiting one resolves null unsent', async () => {
    const { workers, made } = client();
    const render = made.createGardenRenderer('tovrel', 1);
    const a = render(plan(1));
    const b = render(plan(2));
    const c = render(plan(3));
    expect(await b).toBeNull();
    // The one in the worker is cancelled once, when a newer one first waits.
    expect(workers[0]!.sent.map((m) => ('cancel' in m ? m : m.plan.width))).toEqual([1, { cancel: 0 }]);
    workers[0]!.reply({ id: 0, url: null, dropped: true });
    expect(await a).toBeNull();
    await settled();
    expect(workers[0]!.sent.slice(2).map((m) => [m.id, m.plan.width])).toEqual([[1, 3]]);
    workers[0]!.reply({ id: 1, url: 'data:c' });
    expect(await c).toBe('data:c');
  });

  it('calls off a request when its signal aborts: the one in the worker is cancelled at once, a waiting one is never sent', async () => {
    const { workers, made } = client();
    const render = made.createGardenRenderer('tovrel', 1);
    const first = new AbortController();
    const second = new AbortController();
    const a = render(plan(1), undefined, first.signal);
    const b = render(plan(2), undefined, second.signal);
    second.abort();
    expect(await b).toBeNull();
    first.abort();
    // Aborted again, or after its answer: nothing more is sent.
    first.abort();
    expect(workers[0]!.sent.map((m) => ('cancel' in m ? m : m.plan.width))).toEqual([1, { cancel: 0 }]);
    workers[0]!.reply({ id: 0, url: null, dropped: true });
    expect(await a).toBeNull();
    await settled();
    expect(workers[0]!.sent).toHaveLength(2);
    expect(await render(plan(3), undefined, first.signal)).toBeNull();
    expect(workers[0]!.sent).toHaveLength(2);
  });

  it('cancels no SVG, and nothing of another renderer', async () => {
    const { workers, made } = client();
    const render = made.createGardenRenderer('tovrel', 1);
    const other = made.createGardenRenderer('tovrel', 2);
    void render(plan(1), 'svg');
    void other(plan(2));
    void render(plan(3));
    void render(plan(4));
    expect(workers[0]!.sent.map((m) => ('cancel' in m ? m : m.id))).toEqual([0, 1, 2, { cancel: 2 }]);
  });

  it('resolves null when the worker cannot be made, and tries again on the next request', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    let attempts = 0;
    const made = createGardenClient(() => {
      attempts++;
      throw new Error('no workers here');
    });
    const render = made.createGardenRenderer('tovrel', 1);
    expect(await render(plan(1))).toBeNull();
    expect(await render(plan(2))).toBeNull();
    expect(attempts).toBe(2);
  });

  it('resolves every pending request with null when the worker fails, and starts a new one next time', async () => {
    const { workers, made } = client();
    const a = made.createGardenRenderer('tovrel', 1)(plan(1));
    const b = made.createGardenRenderer('tovrel', 2)(plan(2));
    workers[0]!.fail();
    expect(await Promise.all([a, b])).toEqual([null, null]);
    expect(workers[0]!.terminated).toBe(true);
    const c = made.createGardenRenderer('tovrel', 3)(plan(3));
    expect(workers).toHaveLength(2);
    workers[1]!.reply({ id: workers[1]!.sent[0]!.id, url: 'data:c' });
    expect(await c).toBe('data:c');
  });

  it('warm starts the one page-wide worker early, which the first request then uses', async () => {
    const { workers, made } = client();
    made.warm();
    made.warm();
    expect(workers).toHaveLength(1);
    expect(workers[0]!.sent).toEqual([]);
    const a = made.createGardenRenderer('tovrel', 1)(plan(1));
    expect(workers).toHaveLength(1);
    workers[0]!.reply({ id: workers[0]!.sent[0]!.id, url: 'data:a' });
    expect(await a).toBe('data:a');
  });

  it('warm is quiet when no worker can be made, and the request tries again', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    let attempts = 0;
    const made = createGardenClient(() => {
      attempts++;
      throw new Error('no workers here');
    });
    expect(() => made.warm()).not.toThrow();
    expect(await made.createGardenRenderer('tovrel', 1)(plan(1))).toBeNull();
    expect(attempts).toBe(2);
    expect(warn).toHaveBeenCalledTimes(2);
  });
  it('turns a raster\'s PNG into an object URL of its bytes', async () => {
    const { workers, made } = client();
    const result = made.createGardenRenderer('tovrel', 1)(plan(1), { raster: 0.5 });
    expect(workers[0]!.sent[0]!.form).toEqual({ raster: 0.5 });
    workers[0]!.reply({ id: 0, url: null, png: new Blob(['png bytes'], { type: 'image/png' }) });
    const url = (await result)!;
    expect(url).toMatch(/^blob:/);
    expect(await (await fetch(url)).text()).toBe('png bytes');
    releaseGardenUrl(url);
    await expect(fetch(url)).rejects.toThrow();
  });

  it('sends an SVG asked for at once, past the renderer\'s waiting raster, which it does not replace', async () => {
    const { workers, made } = client();
    const render = made.createGardenRenderer('tovrel', 1);
    const a = render(plan(1), { raster: 1 });
    const b = render(plan(2), { raster: 1 });
    const svg = render(plan(1), 'svg');
    expect(workers[0]!.sent.map((m) => ('cancel' in m ? m : [m.id, m.plan.width, m.form]))).toEqual([[0, 1, { raster: 1 }], { cancel: 0 }, [1, 1, 'svg']]);
    workers[0]!.reply({ id: 1, url: 'data:svg' });
    expect(await svg).toBe('data:svg');
    // Answered before the worker saw the cancel.
    workers[0]!.reply({ id: 0, url: 'data:a' });
    expect(await a).toBe('data:a');
    await settled();
    expect(workers[0]!.sent.map((m) => ('cancel' in m ? 'cancel' : m.plan.width))).toEqual([1, 'cancel', 1, 2]);
    workers[0]!.reply({ id: 2, url: 'data:b' });
    expect(await b).toBe('data:b');
  });
});
