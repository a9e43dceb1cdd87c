import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useFreshStore } from '../store/testStore';
import { startAutoSave } from './autoSave';
import { openFile } from './open';
import { useMemoryHost } from './testHost';

const { state } = useFreshStore(() => ({ startWithExample: 'false', windowMode: 'tab' }));
const host = useMemoryHost();
let stop: () => void;

beforeEach(() => {
  vi.useFakeTimers();
  stop = startAutoSave();
});

afterEach(() => {
  stop();
  vi.useRealTimers();
});

describe('auto-save', () => {
  it('writes 600 ms after the last change, keeping CRLF, and marks the document saved', async () => {
    host().put('/d/a.md', 'one\r\n');
    await openFile('/d/a.md');
    state().setMarkdown('one\ntwo\n');
    await vi.advanceTimersByTimeAsync(400);
    state().setMarkdown('one\ntwo\nthree\n');
    await vi.advanceTimersByTimeAsync(599);
    expect(host().text('/d/a.md')).toBe('one\r\n');
    await vi.advanceTimersByTimeAsync(1);
    expect(host().text('/d/a.md')).toBe('one\r\ntwo\r\nthree\r\n');
    expect(state().dirty).toBe(false);
  });

  it('writes the document it was scheduled for, even after another tab became active', async () => {
    host().put('/d/a.md', 'a');
    host().put('/d/b.md', 'b');
    await openFile('/d/a.md');
    await openFile('/d/b.md');
    state().setMarkdown('b edited');
    state().selectTab('tab-1');
    await vi.advanceTimersByTimeAsync(600);
    expect(host().text('/d/b.md')).toBe('b edited');
    expect(host().text('/d/a.md')).toBe('a');
    expect(state().tabs.find((tab) => tab.id === 'tab-2')).toMatchObject({ dirty: false });
  });

  it('never rewrites a file that was opened and not changed, nor an untitled document', async () => {
    host().put('/d/a.md', 'a');
    await openFile('/d/a.md');
    state().setFoldedKeys(new Set(['x']));
    state().newDoc();
    state().setMarkdown('untitled text');
    await vi.advanceTimersByTimeAsync(5000);
    expect(host().standIn.calls.filter((call) => call.cmd.startsWith('plugin:fs|write'))).toEqual([]);
  });

  it('reports a failing auto-save once per document until a save succeeds', async () => {
    host().put('/d/a.md', 'a');
    await openFile('/d/a.md');
    host().failWrites = 'No space left on device (os error 28)';
    for (const text of ['1', '2', '3']) {
      state().setMarkdown(text);
      await vi.advanceTimersByTimeAsync(600);
    }
    expect(host().messages.map((m) => m.kind)).toEqual(['error']);
    expect(state().dirty).toBe(true);
    host().failWrites = null;
    state().setMarkdown('4');
    await vi.advanceTimersByTimeAsync(600);
    expect(host().text('/d/a.md')).toBe('4');
    host().failWrites = 'disk gone';
    state().setMarkdown('5');
    await vi.advanceTimersByTimeAsync(600);
    expect(host().messages.map((m) => m.kind)).toEqual(['error', 'error']);
  });

  it('leaves a file that was not UTF-8 alone', async () => {
    host().put('/d/x.md', new Uint8Array([0xff, 0x0a]));
    await openFile('/d/x.md');
    state().setMarkdown('changed');
    await vi.advanceTimersByTimeAsync(600);
    expect(host().files.get('/d/x.md')).toEqual(new Uint8Array([0xff, 0x0a]));
  });

  it('stopping cancels a pending write', async () => {
    host().put('/d/a.md', 'a');
    await openFile('/d/a.md');
    state().setMarkdown('late');
    stop();
    await vi.advanceTimersByTimeAsync(600);
    expect(host().text('/d/a.md')).toBe('a');
  });
});
