import { describe, expect, it, vi } from 'vitest';
import { createStandIn, type StandIn } from '../host/standin';
import { formatFontStack, isGenericFontFamily, isMissingFont, parseFontStack } from './fontStack';

describe('font stacks', () => {
  it.each([
    [`"Fira Sans", monospace`, ['Fira Sans', 'monospace']],
    [`'Segoe UI' ,Roboto,, sans-serif `, ['Segoe UI', 'Roboto', 'sans-serif']],
    [`" Spaced " , ''`, ['Spaced']],
    ['', []],
  ])('%j parses into %j', (text, names) => {
    expect(parseFontStack(text)).toEqual(names);
  });

  it.each([
    [['Fira Sans', 'monospace'], '"Fira Sans", monospace'],
    [[' serif ', '', 'ui-monospace'], 'serif, ui-monospace'],
    [['Noto\tSerif'], '"Noto\tSerif"'],
    [[], ''],
  ])('%j formats as %j', (names, text) => {
    expect(formatFontStack(names)).toBe(text);
  });

  it.each([
    ['Sans-Serif', true, false],
    [' ui-monospace ', true, false],
    ['Roboto', false, false],
    ['Fira Sans', false, true],
    ['  ', false, false],
  ])('%j: generic %s, missing %s when only Roboto is installed', (name, isGeneric, missing) => {
    expect(isGenericFontFamily(name)).toBe(isGeneric);
    expect(isMissingFont(name, new Set(['roboto']))).toBe(missing);
  });
});

describe('listSystemFonts', () => {
  // The list is held for the life of the page: each case loads the module anew.
  const fresh = async (standIn: StandIn) => {
    vi.resetModules();
    (await import('../host/transport')).setTransport(standIn);
    return (await import('./fontStack')).listSystemFonts;
  };

  it.each([
    [['Roboto', 7, 'Noto Serif'], ['Roboto', 'Noto Serif']],
    [{ fonts: [] }, []],
    [null, []],
  ])('the answer %j gives %j, asked once', async (answer, fonts) => {
    const standIn = createStandIn({ list_system_fonts: () => answer });
    const listSystemFonts = await fresh(standIn);
    const [first, second] = await Promise.all([listSystemFonts(), listSystemFonts()]);
    expect(first).toEqual(fonts);
    expect(await listSystemFonts()).toBe(first);
    expect(second).toBe(first);
    expect(standIn.calls.filter((c) => c.cmd === 'list_system_fonts')).toHaveLength(1);
  });

  it('a failed call gives an empty list, which is kept', async () => {
    const standIn = createStandIn({
      list_system_fonts: () => {
        throw new Error('no fontconfig');
      },
    });
    const listSystemFonts = await fresh(standIn);
    expect(await listSystemFonts()).toEqual([]);
    await listSystemFonts();
    expect(standIn.calls).toHaveLength(1);
  });
});
