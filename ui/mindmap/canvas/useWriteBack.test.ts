// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MindFlowCanvasProps } from './canvasProps';
import { createCanvasWriter } from './useWriteBack';
import { createCanvasModel } from './model';

// Each write answers what the test sets; the answer's "replaced" hook is kept for the test to call.
type Written = { ok: true; body: string; foldedKeys: Set<string>; replaced?: boolean } | { ok: false; error: string };
let answer: Written = { ok: true, body: 'body', foldedKeys: new Set() };
const writes: { changed: () => boolean; onReplaced: (keys: Set<string>) => void }[] = [];
vi.mock('./followText', () => ({
  writeFollowingLater: (_m: unknown, _o: unknown, _t: string, changed: () => boolean, onReplaced: (keys: Set<string>) => void) => {
    writes.push({ changed, onReplaced });
    return answer;
  },
}));

/** A writer over a document whose flushes the test runs (`flushDocument`). */
function writerOf() {
  const flushes = new Set<() => void>();
  const onChange = vi.fn();
  const onFoldedKeysChange = vi.fn();
  const props = {
    current: {
      title: 'T',
      options: { maxHeadingLevel: 3, listIndent: 2 },
      onChange,
      onFoldedKeysChange,
      registerFlush: (flush: () => void) => {
        flushes.add(flush);
        return () => flushes.delete(flush);
      },
    } as unknown as MindFlowCanvasProps,
  };
  const rebuild = vi.fn();
  const setError = vi.fn();
  const writer = createCanvasWriter({ model: createCanvasModel(), props, rebuild, setError });
  const flushDocument = () => [...flushes].forEach((flush) => flush());
  return { writer, flushes, onChange, onFoldedKeysChange, rebuild, setError, flushDocument };
}

/** The frame that shows an edit, then the task after it. */
const paint = () => {
  vi.advanceTimersToNextFrame();
  vi.runOnlyPendingTimers();
};

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
  writes.length = 0;
  answer = { ok: true, body: 'body', foldedKeys: new Set(['k']) };
});
afterEach(() => vi.useRealTimers());

describe('the canvas writer', () => {
  it('writes several edits once, after the frame showing them, and leaves the document flush', () => {
    const { writer, flushes, onChange, onFoldedKeysChange } = writerOf();
    writer.writeSoon();
    writer.writeSoon();
    expect(flushes.size).toBe(1);
    expect(onChange).not.toHaveBeenCalled();
    paint();
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(onChange).toHaveBeenCalledWith('body');
    expect(onFoldedKeysChange).toHaveBeenCalledWith(new Set(['k']));
    expect(flushes.size).toBe(0);
  });

  it('writes a waiting edit when the document is flushed first, and not again after the frame', () => {
    const { writer, onChange, flushDocument } = writerOf();
    writer.writeSoon();
    flushDocument();
    expect(onChange).toHaveBeenCalledTimes(1);
    paint();
    writer.flushWrite();
    expect(onChange).toHaveBeenCalledTimes(1);
  });

  it('writes an edit committed by an editor during the document flush before the flush ends', () => {
    const { writer, onChange, flushDocument } = writerOf();
    const writtenInside: number[] = [];
    writer.registerEditorFlush(() => {
      writer.writeEdit();
      writtenInside.push(onChange.mock.calls.length);
    });
    flushDocument();
    expect(writtenInside).toEqual([1]);
  });

  it('writes an edit made outside a flush only after the frame', () => {
    const { writer, onChange } = writerOf();
    writer.writeEdit();
    expect(onChange).not.toHaveBeenCalled();
    paint();
    expect(onChange).toHaveBeenCalledTimes(1);
  });

  it('shows a failed write and hands nothing on; the next write clears it', () => {
    const { writer, onChange, setError } = writerOf();
    answer = { ok: false, error: 'too deep' };
    writer.writeSoon();
    paint();
    expect(setError).toHaveBeenLastCalledWith('too deep');
    expect(onChange).not.toHaveBeenCalled();
    answer = { ok: true, body: 'b2', foldedKeys: new Set() };
    writer.writeSoon();
    paint();
    expect(setError).toHaveBeenLastCalledWith(null);
    expect(onChange).toHaveBeenCalledWith('b2');
  });

  it('draws again when the text read back as another tree, at once or when the later answer comes', () => {
    const { writer, rebuild, onFoldedKeysChange } = writerOf();
    answer = { ok: true, body: 'b', foldedKeys: new Set(), replaced: true };
    writer.writeSoon();
    paint();
    expect(rebuild).toHaveBeenCalledTimes(1);
    writes[0]!.onReplaced(new Set(['later']));
    expect(rebuild).toHaveBeenCalledTimes(2);
    expect(onFoldedKeysChange).toHaveBeenLastCalledWith(new Set(['later']));
  });

  it('tells a late read-back that a newer map edit waits', () => {
    const { writer } = writerOf();
    writer.writeSoon();
    paint();
    const { changed } = writes[0]!;
    expect(changed()).toBe(false);
    writer.writeSoon();
    expect(changed()).toBe(true);
    paint();
    expect(changed()).toBe(false);
  });
});
