import { afterEach, describe, expect, it } from 'vitest';
import { createStandIn, type StandInHandler } from '../host/standin';
import { setTransport } from '../host/transport';
import { applyWindowMaterial, getWindowMaterial, hasWindowMaterial } from './windowMaterial';

afterEach(() => setTransport(null));

function hostAnswering(answer: StandInHandler) {
  const standIn = createStandIn({ get_window_material: answer });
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
