import { describe, expect, it } from 'vitest';
import { fnv1a } from './fnv1a';

describe('fnv1a', () => {
  it.each([
    ['', 0x811c9dc5],
    ['a', 0xe40c292c],
    ['foobar', 0xbf9cf968],
    ['gap:1', 0x289594ba],
    ['tail:12', 0xdcb5cf44],
    // A code unit above 0xff is mixed in whole, not byte by byte.
    ['한', 0xd88648db],
  ])('%j hashes to %i', (text, expected) => {
    expect(fnv1a(text)).toBe(expected);
  });
});
