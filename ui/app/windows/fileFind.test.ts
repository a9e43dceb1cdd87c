import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createStandIn } from '../../host/standin';
import { setTransport } from '../../host/transport';
import { useMemoryHost } from '../files/testHost';
import { serveLinks } from '../files/testLinks';
import { useFreshStore } from '../store/testStore';
import { fileFindWaitMs, focusWindowWithFile, listenFileFind } from './fileFind';
import { noteOpeningHere, noteOpeningIn } from './opening';
import { answerFileFind, serveWindows, type WindowsHost } from './testWindows';

const { state } = useFreshStore(() => ({ startWithExample: 'false', windowMode: 'window' }));
const host = useMemoryHost();
let windows: WindowsHost;
beforeEach(() => {
  windows = serveWindows(host().standIn, ['main', 'win-0', 'win-1']);
});
afterEach(() => vi.useRealTimers());

const REQUEST = 'quillora://file-find';
const REPLY = 'quillora://file-find-reply';

/** The request this window broadcast, once it is out (under fake timers, without moving the clock). */
async function sentRequest(): Promise<{ from: string; id: string; path: string }> {
  await vi.advanceTimersByTimeAsync(0);
  expect(windows.emitted.map((e) => e.event)).toEqual([REQUEST]);
  return windows.emitted[0]!.payload as { from: string; id: string; path: string };
}

/** Whether a promise has settled, without waiting for it. */
async function settled(promise: Promise<unknown>): Promise<boolean> {
  let done = false;
  void promise.then(() => (done = true));
  await vi.advanceTimersByTimeAsync(0);
  return done;
}

describe('focusWindowWithFile', () => {
  it.each([
    ['C:\\Docs\\A.md', 'c:/docs/a.md'],
    ['/Users/a/A.md', '/Users/a/A.md'],
  ])('a file the active document %s shows focuses this window without asking the others', async (shown, asked) => {
    state().loadFile(shown, '');
    await expect(focusWindowWithFile(asked)).resolves.toBe(true);
    expect(windows.focusCalls).toEqual(['set_focus']);
    expect(host().standIn.calls.some((c) => c.cmd === 'plugin:window|get_all_windows')).toBe(false);
  });

  it.each([
    ['no other window', ['main']],
    ['a window list that cannot be read', null],
  ])('with %s the answer is false at once', async (_, open) => {
    windows.windows = open;
    await expect(focusWindowWithFile('/d/a.md')).resolves.toBe(false);
    expect(windows.emitted).toEqual([]);
  });

  it('without a window label the answer is false', async () => {
    setTransport(createStandIn({}, ''));
    await expect(focusWindowWithFile('/d/a.md')).resolves.toBe(false);
  });

  it('broadcasts the path under a new id of this window and answers true on a match', async () => {
    state().loadFile('/Users/a/a.md', '');
    answerFileFind(host().standIn, windows, { 'win-0': false, 'win-1': true });
    await expect(focusWindowWithFile('/Users/a/A.md')).resolves.toBe(true);
    const first = windows.emitted[0]!.payload as { id: string };
    expect(windows.emitted).toEqual([{ event: REQUEST, payload: { from: 'main', id: expect.stringMatching(/^main#\d+$/), path: '/Users/a/A.md' } }]);
    await focusWindowWithFile('/d/b.md');
    const counter = (id: string) => Number(id.split('#')[1]);
    expect(counter((windows.emitted[1]!.payload as { id: string }).id)).toBe(counter(first.id) + 1);
  });

  it('answers false as soon as every other window said no', async () => {
    vi.useFakeTimers();
    answerFileFind(host().standIn, windows, { 'win-0': false, 'win-1': false });
    const answer = focusWindowWithFile('/d/a.md');
    expect(await settled(answer)).toBe(true);
    await expect(answer).resolves.toBe(false);
  });

  describe('a window this window created for a file', () => {
    const focusedLabels = () =>
      host().standIn.calls.filter((c) => c.cmd === 'plugin:window|set_focus').map((c) => c.args.label);

    it.each([
      ['the same path', '/d/a.md'],
      ['a path through a link', '/link/a.md'],
    ])('is brought to the front for %s while its page has not replied', async (_, asked) => {
      vi.useFakeTimers();
      serveLinks(host(), { '/link': '/d' });
      host().put('/d/a.md', 'a');
      noteOpeningIn('win-0', '/d/a.md');
      answerFileFind(host().standIn, windows, { 'win-1': false });
      const answer = focusWindowWithFile(asked);
      await vi.advanceTimersByTimeAsync(fileFindWaitMs);
      await expect(answer).resolves.toBe(true);
      expect(focusedLabels()).toEqual(['win-0']);
    });

    it.each([
      ['once its page replied that it shows another file', ['main', 'win-0', 'win-1']],
      ['once it is closed', ['main', 'win-1']],
    ])('is forgotten %s', async (_, open) => {
      windows.windows = open;
      noteOpeningIn('win-0', '/d/a.md');
      answerFileFind(host().standIn, windows, { 'win-0': false, 'win-1': false });
      await expect(focusWindowWithFile('/d/a.md')).resolves.toBe(false);
      windows.windows = ['main', 'win-0', 'win-1'];
      answerFileFind(host().standIn, windows, { 'win-0': false, 'win-1': false });
      await expect(focusWindowWithFile('/d/a.md')).resolves.toBe(false);
      expect(focusedLabels()).toEqual([]);
    });
  });

  it(`gives up after ${fileFindWaitMs} ms, ignoring replies to other requests`, async () => {
    vi.useFakeTimers();
    const answer = focusWindowWithFile('/d/a.md');
    const { id } = await sentRequest();
    host().standIn.emit(REPLY, { id: 'win-1#1', match: true }, 'win-1');
    host().standIn.emit(REPLY, { id: `${id}0`, match: true }, 'win-1');
    host().standIn.emit(REPLY, { id, match: false }, 'win-0');
    await vi.advanceTimersByTimeAsync(fileFindWaitMs - 1);
    expect(await settled(answer)).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await expect(answer).resolves.toBe(false);
    host().standIn.emit(REPLY, { id, match: true }, 'win-1');
    await expect(answer).resolves.toBe(false);
  });
});

describe('listenFileFind', () => {
  /** Sends a request from `from` and gives the replies this window broadcast. */
  async function ask(from: string, path: string): Promise<unknown[]> {
    host().standIn.emit(REQUEST, { from, id: `${from}#7`, path }, from);
    await new Promise((r) => setTimeout(r, 0));
    return windows.emitted.filter((e) => e.event === REPLY).map((e) => e.payload);
  }

  it.each([
    ['the file of the active document', '/d/a.md', '/d/a.md', true],
    ['the same Windows path in another spelling', 'C:\\Docs\\A.md', 'c:/docs/a.md', true],
    ['another file', '/d/a.md', '/d/b.md', false],
    ['a path differing in letter case', '/Users/a/A.md', '/Users/a/a.md', false],
    ['any file, for an untitled document', null, '/d/a.md', false],
  ])('answers a request for %s', async (_, shown, asked, match) => {
    if (shown !== null) state().loadFile(shown, '');
    await listenFileFind();
    expect(await ask('win-0', asked)).toEqual([{ id: 'win-0#7', match }]);
    expect(windows.focusCalls).toEqual(match ? ['unminimize', 'set_focus'] : []);
  });

  it.each([
    ['the active document under another path', '/docs/shared.md', null, '/linkdir/shared.md', true],
    ['a file this window is opening', null, '/docs/shared.md', '/linkdir/shared.md', true],
    ['another file in the linked folder', '/docs/shared.md', null, '/linkdir/other.md', false],
  ])('answers a request for %s by the file the path leads to', async (_, shown, opening, asked, match) => {
    serveLinks(host(), { '/linkdir': '/docs' });
    host().put('/docs/shared.md', 'shared');
    host().put('/docs/other.md', 'other');
    if (shown !== null) state().loadFile(shown, '');
    const done = opening !== null ? noteOpeningHere(opening) : () => {};
    await listenFileFind();
    host().standIn.emit(REQUEST, { from: 'win-0', id: 'win-0#7', path: asked }, 'win-0');
    await vi.waitFor(() => expect(windows.emitted).toEqual([{ event: REPLY, payload: { id: 'win-0#7', match } }]));
    done();
  });

  it('counts only the active document, not the other tabs', async () => {
    state().setWindowMode('tab');
    state().openInTab('/d/a.md', 'a');
    state().newDoc();
    await listenFileFind();
    expect(await ask('win-0', '/d/a.md')).toEqual([{ id: 'win-0#7', match: false }]);
  });

  it.each([
    ["this window's own request", 'main', 'main'],
    ['a request whose sender is forged', 'win-0', 'win-1'],
    ["a request naming this window's label, sent by another", 'main', 'win-1'],
    ['an unstamped request', 'win-0', undefined],
  ])('ignores %s', async (_, from, stamp) => {
    state().loadFile('/d/a.md', '');
    await listenFileFind();
    host().standIn.emit(REQUEST, { from, id: `${from}#7`, path: '/d/a.md' }, stamp);
    await new Promise((r) => setTimeout(r, 0));
    expect(windows.emitted).toEqual([]);
    expect(windows.focusCalls).toEqual([]);
  });

  it('registers nothing without a window label', async () => {
    const unlabelled = createStandIn({}, '');
    setTransport(unlabelled);
    await listenFileFind();
    expect(unlabelled.listens).toEqual([]);
  });
});
