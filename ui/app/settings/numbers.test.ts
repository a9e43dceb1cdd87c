import { describe, expect, it } from 'vitest';
import type { NumberSettingName } from './keys';
import { readAcrylicTint, readBgFloraIntrude, readEffectParam, readNumber, writeNumber } from './numbers';
import { storeSettings, useMemoryStorage } from './testStorage';

const storage = useMemoryStorage();

describe('reading a number', () => {
  it.each<[NumberSettingName, string | null, number]>([
    ['editorFontSize', null, 16],
    ['editorFontSize', '40', 16],
    ['editorFontSize', '9', 16],
    ['editorFontSize', ' 20 ', 20],
    ['editorFontSize', '\t20\n', 20],
    ['editorFontSize', '20px', 16],
    ['mindHGap', ' 40 ', 40],
    ['mindHGap', '+40', 40],
    ['mindHGap', '40.5', 40.5],
    ['mindHGap', '1e2', 100],
    ['mindHGap', '.5e2', 50],
    ['mindHGap', '0x20', 60],
    ['mindHGap', '0b100000', 60],
    ['mindHGap', '0o40', 60],
    ['mindHGap', 'Infinity', 60],
    ['mindHGap', '', 60],
    ['mindHGap', '   ', 60],
    ['mindHGap', '1e', 60],
    ['mindHGap', '4 0', 60],
    ['mindHGap', '-40', 60],
    ['mindHGap', '201', 60],
    ['mindHGap', '200', 200],
    ['mindHGap', '20', 20],
    ['acrylicTint', null, 65],
    ['acrylicTint', '', 0],
    ['acrylicTint', '0', 0],
    ['acrylicTint', '1e1', 10],
    ['acrylicTint', '0x10', 65],
    ['maxHeadingLevel', '2.5', 2.5],
    ['maxHeadingLevel', '7', 3],
    ['circularBorderDepth', '0', 1],
    ['editorLineHeight', '1.2', 1.2],
    ['editorLineHeight', '2.6', 1.7],
    ['splitRatio', '0.2', 0.2],
    ['splitRatio', '0.9', 0.5],
    ['stickerMinSpace', '23', 64],
  ])('%s stored as %j reads %d', (name, stored, expected) => {
    storeSettings(storage(), { [name]: stored });
    expect(readNumber(name)).toBe(expected);
  });
});

describe('effect parameters', () => {
  const params = ['amount', 'speed', 'scale', 'opacity'] as const;

  it.each<[string, Record<string, string | null>, number[]]>([
    ['nothing stored', {}, [4, 100, 100, 70]],
    ['flora, never set', { bgEffect: 'flora' }, [7, 45, 155, 40]],
    ['snow, never set', { bgEffect: 'snow' }, [4, 100, 100, 70]],
    ['flora with a set speed', { bgEffect: 'flora', bgEffectSpeed: '150' }, [7, 150, 155, 40]],
    ['snow with a set speed', { bgEffect: 'snow', bgEffectSpeed: '150' }, [4, 150, 100, 70]],
    ['flora with invalid stored values', { bgEffect: 'flora', bgEffectAmount: '0', bgEffectScale: '', bgEffectOpacity: 'x' }, [4, 45, 100, 70]],
    ['an unknown stored effect', { bgEffect: 'Flora' }, [4, 100, 100, 70]],
  ])('%s', (_, stored, expected) => {
    storeSettings(storage(), stored);
    expect(params.map((param) => readEffectParam(param))).toEqual(expected);
    const keys = ['bgEffectAmount', 'bgEffectSpeed', 'bgEffectScale', 'bgEffectOpacity'] as const;
    expect(keys.map((key) => readNumber(key))).toEqual(expected);
  });

  it('reads for an effect passed in rather than the stored one', () => {
    storeSettings(storage(), { bgEffect: 'snow' });
    expect(params.map((param) => readEffectParam(param, 'flora'))).toEqual([7, 45, 155, 40]);
  });
});

describe('reach of margin flowers into the text', () => {
  it.each<[string | null, string | null, number]>([
    [null, null, 50],
    [null, 'text', 100],
    [null, 'margins', 50],
    [null, 'Text', 50],
    ['20', 'text', 20],
    ['0', null, 0],
    ['abc', 'text', 50],
    ['', 'text', 0],
    ['101', null, 50],
  ])('stored %j with the older flow %j reads %d', (intrude, flow, expected) => {
    storeSettings(storage(), { bgFloraIntrude: intrude, bgFloraFlow: flow });
    expect(readBgFloraIntrude()).toBe(expected);
    expect(readNumber('bgFloraIntrude')).toBe(expected);
  });
});

describe('a present but empty text', () => {
  // Empty converts to 0: the two settings whose range starts at 0 take it, the
  // effect parameters fall back to their range defaults, whatever the effect.
  const blanks = ['', '   ', '\t\n'];
  it.each<{ name: NumberSettingName; beside: Record<string, string>; read: () => number; expected: number }>([
    { name: 'acrylicTint', beside: {}, read: readAcrylicTint, expected: 0 },
    { name: 'bgFloraIntrude', beside: {}, read: readBgFloraIntrude, expected: 0 },
    { name: 'bgFloraIntrude', beside: { bgFloraFlow: 'text' }, read: readBgFloraIntrude, expected: 0 },
    { name: 'bgEffectAmount', beside: { bgEffect: 'flora' }, read: () => readEffectParam('amount'), expected: 4 },
    { name: 'bgEffectSpeed', beside: { bgEffect: 'flora' }, read: () => readEffectParam('speed'), expected: 100 },
    { name: 'bgEffectScale', beside: { bgEffect: 'snow' }, read: () => readEffectParam('scale'), expected: 100 },
    { name: 'bgEffectOpacity', beside: { bgEffect: 'flora' }, read: () => readEffectParam('opacity'), expected: 70 },
  ])('$name beside $beside reads $expected', ({ name, beside, read, expected }) => {
    for (const blank of blanks) {
      storeSettings(storage(), { ...beside, [name]: blank });
      expect(read(), JSON.stringify(blank)).toBe(expected);
      expect(readNumber(name), JSON.stringify(blank)).toBe(expected);
    }
  });
});

describe('writing a number', () => {
  it.each<[NumberSettingName, number, string]>([
    ['editorFontSize', 33, '16'],
    ['editorFontSize', 9.5, '10'],
    ['editorFontSize', 20.4, '20'],
    ['mindHGap', 20.5, '21'],
    ['mindHGap', 19.4, '60'],
    ['maxHeadingLevel', 9, '6'],
    ['maxHeadingLevel', 0.4, '1'],
    ['maxHeadingLevel', 2.5, '3'],
    ['maxHeadingLevel', Number.NaN, '3'],
    ['circularBorderDepth', -2, '1'],
    ['splitRatio', 0.95, '0.8'],
    ['splitRatio', 0.1, '0.2'],
    ['splitRatio', 0.333, '0.333'],
    ['editorLineHeight', 1.25, '1.3'],
    ['editorLineHeight', 1.14, '1.7'],
    ['editorLineHeight', 2, '2'],
    ['mindEdgeWidth', 1.3, '1.5'],
    ['mindEdgeWidth', 6.3, '2'],
    ['bgEffectAmount', 0, '4'],
    ['bgEffectSpeed', 250, '100'],
    ['bgFloraIntrude', 100.4, '100'],
    ['acrylicTint', Number.POSITIVE_INFINITY, '65'],
    ['stickerMinSpace', 300, '300'],
  ])('%s set to %d is stored as %s', (name, value, text) => {
    const field = writeNumber(name, value);
    expect(storage().getItem(`quillora.${name}`)).toBe(text);
    expect(field).toBe(Number(text));
    expect(readNumber(name)).toBe(field);
  });

  it('lets a refused write reach the caller', () => {
    storage().refuseWrites = true;
    expect(() => writeNumber('mindVGap', 30)).toThrow(DOMException);
    expect(storage().snapshot()).toEqual({});
  });
});
