import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// A stand-in worker: it records what it is sent and answers when the test says.
class FakeWorker {
  static made: FakeWorker[] = [];
  sent: { id: number; body: string }[] = [];
  ended = false;
  onmessage: ((event: { data: { id: number; ints: Int32Array | null } }) => void) | null = null;
  onerror: unknown = null;
  constructor() {
    FakeWorker.made.push(this);
  }
  postMessage(message: { id: number; body: string }) {
    this.sent.push(message);
  }
  terminate() {
    this.ended = true;
  }
  answerAll() {
    for (const { id } of this.sent.splice(0)) this.onmessage?.({ data: { id, ints: new Int32Array(1) } });
  }
}

async function freshModule() {
  vi.resetModules();
  return import('./parseOffThread');
}

beforeEach(() => {
  FakeWorker.made = [];
  vi.useFakeTimers();
  vi.stubGlobal('Worker', FakeWorker);
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('the parse worker between parses', () => {
  it('stays for the next parse a while after its answer, then ends; a later parse starts another', async () => {
    const { parseOffThread, IDLE_END_MS } = await freshModule();
    const first = parseOffThread('a');
    FakeWorker.made[0]!.answerAll();
    await first;
    vi.advanceTimersByTime(IDLE_END_MS - 1);
    const second = parseOffThread('b');
    expect(FakeWorker.made).toHaveLength(1);
    FakeWorker.made[0]!.answerAll();
    await second;
    vi.advanceTimersByTime(IDLE_END_MS);
    expect(FakeWorker.made[0]!.ended).toBe(true);
    void parseOffThread('c');
    expect(FakeWorker.made).toHaveLength(2);
    expect(FakeWorker.made[1]!.sent.map((m) => m.body)).toEqual(['c']);
  });

  it('is not ended while a parse waits', async () => {
    const { parseOffThread, IDLE_END_MS } = await freshModule();
    const first = parseOffThread('a');
    FakeWorker.made[0]!.answerAll();
    await first;
    void parseOffThread('b');
    vi.advanceTimersByTime(IDLE_END_MS);
    expect(FakeWorker.made[0]!.ended).toBe(false);
  });
});
