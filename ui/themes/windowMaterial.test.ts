import { afterEach, describe, expect, it } from 'vitest';
import { createStandIn, type StandInHandler } from '../host/standin';
import { setTransport } from '../host/transport';
import type { WindowMaterial } from '../app/settings/choices';
import { applyWindowMaterial, getWindowMaterial, hasWindowMaterial, windowMaterialEffect } from './windowMaterial';

afterEach(() => setTransport(null));

function hostAnswering(answer: StandInHandler, more: Record<string, StandInHandler> = {}) {
  const standIn = createStandIn({ get_window_material: answer, ...more });
  setTransport(standIn);
  return standIn;
}

describe('getWindowMaterial', () => {
  it.each([
    ['blur', 'blur', true],
    ['mica', 'mica', true],
    ['tabbed', 'tabbed', true],
    ['', 'none', false],
    ['none', 'none', false],
    ['Blur', 'none', false],
    [' acrylic', 'none', false],
    [7, 'none', false],
  ])('the host answering %j gives %s', async (answer, material, has) => {
    hostAnswering(() => answer);
    await expect(getWindowMaterial()).resolves.toBe(material);
    await expect(hasWindowMaterial()).resolves.toBe(has);
  });

  it('a failed call gives "none"', async () => {
    hostAnswering(() => {
      throw new Error('config directory unavailable');
    });
    await expect(getWindowMaterial()).resolves.toBe('none');
  });

  it('asks the host once and keeps the answer', async () => {
    let answer = 'acrylic';
    const standIn = hostAnswering(() => answer);
    await getWindowMaterial();
    answer = '';
    await expect(getWindowMaterial()).resolves.toBe('acrylic');
    expect(standIn.calls.filter((c) => c.cmd === 'get_window_material')).toHaveLength(1);
  });

  it('outside the shell gives "none" without asking', async () => {
    await expect(getWindowMaterial()).resolves.toBe('none');
    await expect(hasWindowMaterial()).resolves.toBe(false);
  });
});

describe('applyWindowMaterial', () => {
  it.each([
    ['mica', 'mica'],
    ['tabbed', 'tabbed'],
    ['none', ''],
  ] as const)('stores %s as %j for the next launch', async (material, argument) => {
    const standIn = createStandIn({ set_window_material: () => null });
    setTransport(standIn);
    await applyWindowMaterial(material);
    expect(standIn.calls).toEqual([expect.objectContaining({ cmd: 'set_window_material', args: { material: argument } })]);
  });

  it('ignores a failed write', async () => {
    const standIn = createStandIn({
      set_window_material: () => {
        throw new Error('Permission denied');
      },
    });
    setTransport(standIn);
    await expect(applyWindowMaterial('blur')).resolves.toBeUndefined();
    expect(standIn.calls).toHaveLength(1);
  });

  it('does nothing outside the shell', async () => {
    await expect(applyWindowMaterial('acrylic')).resolves.toBeUndefined();
  });
});

describe('windowMaterialEffect', () => {
  type State = { windowMaterial: WindowMaterial; acrylicTint: number };

  /** The store's two fields, changed by the test. */
  function storeWith(state: State) {
    const listeners = new Set<() => void>();
    return {
      getState: () => state,
      subscribe: (listener: () => void) => {
        listeners.add(listener);
        return () => listeners.delete(listener);
      },
      set(change: Partial<State>) {
        state = { ...state, ...change };
        for (const listener of listeners) listener();
      },
    };
  }

  /** A root element's attributes and style properties. */
  function rootElement() {
    const attributes = new Map<string, string>();
    const style = new Map<string, string>();
    return {
      setAttribute: (name: string, value: string) => void attributes.set(name, value),
      removeAttribute: (name: string) => void attributes.delete(name),
      style: { setProperty: (name: string, value: string | null) => void style.set(name, value ?? '') },
      acrylic: () => attributes.get('data-acrylic'),
      tint: () => style.get('--acrylic-tint'),
    };
  }

  /** A shell that launched with `launched` and answers window effects with `effects`. */
  function shell(launched: string, effects: StandInHandler = () => null) {
    return hostAnswering(() => launched, { 'plugin:window|set_effects': effects });
  }

  const effectCalls = (standIn: ReturnType<typeof shell>) =>
    standIn.calls.filter((c) => c.cmd === 'plugin:window|set_effects').map((c) => c.args.effects);
  const settled = () => new Promise((resolve) => setTimeout(resolve, 0));

  it('outside the shell shows no material and sets only the opacity', async () => {
    const store = storeWith({ windowMaterial: 'acrylic', acrylicTint: 40 });
    const root = rootElement();
    root.setAttribute('data-acrylic', 'blur');
    const stop = windowMaterialEffect(store, root);
    await settled();
    expect([root.acrylic(), root.tint()]).toEqual([undefined, '40%']);
    stop();
  });

  it('launched with none, choosing mica changes no effect and sets no material', async () => {
    const standIn = shell('');
    const store = storeWith({ windowMaterial: 'none', acrylicTint: 65 });
    const root = rootElement();
    const stop = windowMaterialEffect(store, root);
    store.set({ windowMaterial: 'mica' });
    await settled();
    expect(root.acrylic()).toBeUndefined();
    expect(effectCalls(standIn)).toEqual([]);
    stop();
  });

  it('launched with acrylic, none clears the effects and blur applies at once', async () => {
    const standIn = shell('acrylic');
    const store = storeWith({ windowMaterial: 'acrylic', acrylicTint: 65 });
    const root = rootElement();
    const stop = windowMaterialEffect(store, root);
    await settled();
    expect(root.acrylic()).toBe('acrylic');
    store.set({ windowMaterial: 'none' });
    await settled();
    expect(root.acrylic()).toBeUndefined();
    store.set({ windowMaterial: 'blur' });
    await settled();
    expect(root.acrylic()).toBe('blur');
    expect(effectCalls(standIn)).toEqual([['acrylic'], [], ['blur']]);
    stop();
  });

  it('an effect the system refuses leaves the window opaque', async () => {
    const standIn = shell('blur', (args) => {
      if ((args.effects as unknown[]).length > 0) throw new Error('window effects are not supported on this system');
      return null;
    });
    const store = storeWith({ windowMaterial: 'blur', acrylicTint: 65 });
    const root = rootElement();
    const stop = windowMaterialEffect(store, root);
    await settled();
    expect(effectCalls(standIn)).toEqual([['blur']]);
    expect(root.acrylic()).toBeUndefined();
    stop();
  });

  it('of two quick changes only the last is applied', async () => {
    const standIn = shell('mica');
    const store = storeWith({ windowMaterial: 'none', acrylicTint: 65 });
    const root = rootElement();
    const stop = windowMaterialEffect(store, root);
    store.set({ windowMaterial: 'tabbed' });
    store.set({ windowMaterial: 'blur' });
    await settled();
    expect(effectCalls(standIn)).toEqual([['blur']]);
    expect(root.acrylic()).toBe('blur');
    stop();
  });

  it('a late refusal does not undo the change made after it', async () => {
    let refuse!: (reason: Error) => void;
    const standIn = shell('mica', (args) =>
      (args.effects as string[])[0] === 'tabbed' ? new Promise((_, reject) => (refuse = reject)) : null,
    );
    const store = storeWith({ windowMaterial: 'tabbed', acrylicTint: 65 });
    const root = rootElement();
    const stop = windowMaterialEffect(store, root);
    await settled();
    store.set({ windowMaterial: 'mica' });
    await settled();
    refuse(new Error('refused'));
    await settled();
    expect(effectCalls(standIn)).toEqual([['tabbed'], ['mica']]);
    expect(root.acrylic()).toBe('mica');
    stop();
  });

  it('follows the opacity, and nothing after it is stopped', async () => {
    const standIn = shell('blur');
    const store = storeWith({ windowMaterial: 'blur', acrylicTint: 65 });
    const root = rootElement();
    const stop = windowMaterialEffect(store, root);
    expect(root.tint()).toBe('65%');
    store.set({ acrylicTint: 100 });
    expect(root.tint()).toBe('100%');
    await settled();
    stop();
    store.set({ acrylicTint: 5, windowMaterial: 'mica' });
    await settled();
    expect(root.tint()).toBe('100%');
    expect(effectCalls(standIn)).toEqual([['blur']]);
  });
});
