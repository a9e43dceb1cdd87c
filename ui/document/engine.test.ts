import { describe, expect, it } from 'vitest';
import { loadEngine } from './engine';

// UTF-8 byte offset and UTF-16 offset of every code point of `text`.
function offsets(text: string): { bytes: number[]; units: number[] } {
  const encoder = new TextEncoder();
  const bytes: number[] = [];
  const units: number[] = [];
  let byte = 0;
  let unit = 0;
  for (const ch of text) {
    bytes.push(byte);
    units.push(unit);
    byte += encoder.encode(ch).length;
    unit += ch.length;
  }
  return { bytes, units };
}

describe('the engine module', () => {
  it('loads once and is shared', async () => {
    const [a, b] = await Promise.all([loadEngine(), loadEngine()]);
    expect(a).toBe(b);
  });

  it.each([
    ['ascii', '# Heading\n- item'],
    ['Korean and accents', '제목 é\n- 항목'],
    ['astral characters', 'a😀b🌷\n'],
    ['a lone surrogate', 'x\uD800y'],
  ])('maps offsets of %s the way JavaScript strings count', async (_name, text) => {
    const engine = await loadEngine();
    const { bytes, units } = offsets(text);
    expect(engine.utf16Offsets(text, bytes)).toEqual(units);
    expect(engine.utf16Length(text)).toBe(text.length);
  });
});
