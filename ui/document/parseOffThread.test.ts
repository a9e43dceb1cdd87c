import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

/** A worker that notes each body it is asked to parse and answers it with the body's length. */
class FakeWorker {
  static asked: string[] = [];
  onmessage: ((event: MessageEvent) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  postMessage({ id, body }: { id: number; body: string }): void {
    FakeWorker.asked.push(body);
    queueMicrotask(() => this.onmessage?.({ data: { id, ints: Int32Array.of(body.length) } } as MessageEvent));
  }
  terminate(): void {}
}

beforeEach(() => {
  FakeWorker.asked = [];
  vi.stubGlobal('Worker', FakeWorker);
  vi.resetModules();
});
afterEach(() => vi.unstubAllGlobals());

const answer = async (read: Promise<Int32Array | null> | null) => [...((await read) ?? [])];

describe('parseAhead', () => {
  it.each([
    ['the same body: the parse started ahead answers it, asked once', ['abc'], 'abc', ['abc'], [3]],
    ['another body: asked anew', ['abc'], 'abcd', ['abc', 'abcd'], [4]],
    ['asked ahead twice for one body: still once', ['abc', 'abc'], 'abc', ['abc'], [3]],
    ['asked ahead for two bodies: the last one counts', ['ab', 'abc'], 'abc', ['ab', 'abc'], [3]],
    ['nothing ahead: asked as before', [], 'abc', ['abc'], [3]],
  ])('%s', async (_, aheadOf, body, asked, got) => {
    const { parseAhead, parseOffThread } = await import('./parseOffThread');
    for (const text of aheadOf) parseAhead(text);
    expect(await answer(parseOffThread(body))).toEqual(got);
    expect(FakeWorker.asked).toEqual(asked);
  });

  it('is taken once: a later parse of the same body asks again', async () => {
    const { parseAhead, parseOffThread } = await import('./parseOffThread');
    parseAhead('abc');
    await answer(parseOffThread('abc'));
    expect(await answer(parseOffThread('abc'))).toEqual([3]);
    expect(FakeWorker.asked).toEqual(['abc', 'abc']);
  });
});
