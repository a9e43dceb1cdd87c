import { describe, expect, it } from 'vitest';
import { isWebAddress, progressPercent, progressText, updateTitle } from './progress';

describe('download progress', () => {
  it.each([
    ['no size', 3_355_443, null, null, '3.2 MB'],
    ['half of 10 MB', 5_242_880, 10_485_760, 50, '5.0 / 10.0 MB'],
    ['a size of 0', 1_048_576, 0, null, '1.0 / 0.0 MB'],
    ['rounded to the nearest whole', 1_572_864, 12_582_912, 13, '1.5 / 12.0 MB'],
    ['more than announced: capped', 2_000, 1_000, 100, '0.0 / 0.0 MB'],
    ['nothing yet', 0, 10_485_760, 0, '0.0 / 10.0 MB'],
  ])('%s', (_name, received, total, percent, text) => {
    expect(progressPercent(received, total)).toBe(percent);
    expect(progressText(received, total)).toBe(text);
  });
});

describe('notes as an address', () => {
  it.each([
    ['https://quillora.app/releases/9.9.9', true],
    ['HTTPS://quillora.app/releases', true],
    ['Http://example.test', true],
    ['Fixes the https:// handling', false],
    ['ftp://example.test', false],
    [null, false],
  ])('%s → %s', (notes, address) => {
    expect(isWebAddress(notes)).toBe(address);
  });
});

describe('updateTitle', () => {
  it.each([
    ['checking', 'update.title.checking'],
    ['uptodate', 'update.title.uptodate'],
    ['unsupported', 'update.title.uptodate'],
    ['ready', 'update.title.ready'],
    ['error', 'update.title.error'],
    ['idle', 'update.title.available'],
    ['available', 'update.title.available'],
    ['downloading', 'update.title.available'],
  ] as const)('%s → %s', (phase, key) => {
    expect(updateTitle(phase)).toBe(key);
  });
});
