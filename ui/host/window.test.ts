import { afterEach, describe, expect, it } from 'vitest';
import { createStandIn, type StandIn } from './standin';
import { setTransport } from './transport';
import { CLOSE_REQUESTED, clearEffects, getAllWindows, onCloseRequested, setEffects, setFocus, setTitle, unminimize } from './window';

afterEach(() => setTransport(null));

function windowHost(): StandIn {
  const ok = () => null;
  return createStandIn({
    'plugin:window|get_all_windows': () => ['main', 'win-0'],
    'plugin:window|set_focus': ok,
    'plugin:window|set_title': ok,
    'plugin:window|unminimize': ok,
    'plugin:window|set_effects': ok,
    keep_window_open: ok,
    close_window: ok,
    refuse_window_close: ok,
  });
}

/** Lets the handler's chain of host calls run to its end. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('window commands', () => {
  it('act on this window unless a label is given', async () => {
    const host = windowHost();
    setTransport(host);

    expect(await getAllWindows()).toEqual(['main', 'win-0']);
    await setFocus();
    await setFocus('win-0');
    await setTitle('a.md - Quillora');
    await unminimize('main');
    await setEffects(['mica']);
    await clearEffects('win-0');

    expect(host.calls.slice(1)).toEqual([
      { cmd: 'plugin:window|set_focus', args: { label: undefined } },
      { cmd: 'plugin:window|set_focus', args: { label: 'win-0' } },
      { cmd: 'plugin:window|set_title', args: { label: undefined, value: 'a.md - Quillora' } },
      { cmd: 'plugin:window|unminimize', args: { label: 'main' } },
      { cmd: 'plugin:window|set_effects', args: { label: undefined, effects: ['mica'] } },
      { cmd: 'plugin:window|set_effects', args: { label: 'win-0', effects: [] } },
    ]);
  });
});

describe('onCloseRequested', () => {
  it.each([
    ['saved: the window closes', () => true, ['keep_window_open', 'close_window']],
    ['asked asynchronously, user said yes', async () => true, ['keep_window_open', 'close_window']],
    ['user kept the window', () => false, ['keep_window_open', 'refuse_window_close']],
    ['saving failed: nothing is lost', () => { throw new Error('disk full'); }, ['keep_window_open', 'refuse_window_close']],
  ])('%s', async (_name, decide, commands) => {
    const host = windowHost();
    setTransport(host);
    const originalError = console.error;
    console.error = () => {};
    try {
      await onCloseRequested(decide);
      host.emit(CLOSE_REQUESTED, null);
      await settle();
    } finally {
      console.error = originalError;
    }
    expect(host.calls.map((c) => c.cmd)).toEqual(commands);
  });

  it('holds the window before deciding, so a slow question is not cut short', async () => {
    const host = windowHost();
    setTransport(host);
    let answer: (close: boolean) => void = () => {};
    await onCloseRequested(() => new Promise<boolean>((resolve) => (answer = resolve)));

    host.emit(CLOSE_REQUESTED, null);
    await settle();
    expect(host.calls.map((c) => c.cmd)).toEqual(['keep_window_open']);
    answer(true);
    await settle();
    expect(host.calls.map((c) => c.cmd)).toEqual(['keep_window_open', 'close_window']);
  });

  it('stops taking requests once unlistened', async () => {
    const host = windowHost();
    setTransport(host);
    const stop = await onCloseRequested(() => true);
    stop();
    host.emit(CLOSE_REQUESTED, null);
    await settle();
    expect(host.calls).toEqual([]);
  });
});
