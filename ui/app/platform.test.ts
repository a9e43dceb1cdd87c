import { describe, expect, it } from 'vitest';
import { formatShortcut, platformFlags } from './platform';

describe('platformFlags', () => {
  it.each([
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15', { isMobile: false, isDesktop: true, isWindows: false, isMac: false }],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', { isMobile: false, isDesktop: true, isWindows: true, isMac: false }],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_2)', { isMobile: false, isDesktop: true, isWindows: false, isMac: true }],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)', { isMobile: true, isDesktop: false, isWindows: false, isMac: false }],
    ['Mozilla/5.0 (Linux; ANDROID 14; Pixel 8)', { isMobile: true, isDesktop: false, isWindows: false, isMac: false }],
    ['Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)', { isMobile: true, isDesktop: false, isWindows: false, isMac: false }],
    ['', { isMobile: false, isDesktop: true, isWindows: false, isMac: false }],
  ])('%j', (userAgent, expected) => {
    expect(platformFlags(userAgent)).toEqual(expected);
  });
});

describe('formatShortcut', () => {
  it.each([
    ['Ctrl+Shift+S', '⇧⌘S'],
    ['Alt+Q', '⌥Q'],
    ['Ctrl+0', '⌘0'],
    ['shift+alt+ctrl+K', '⌥⇧⌘K'],
    ['Ctrl+Super+K', '⌘K'],
    ['F5', 'F5'],
  ])('on macOS %s reads %s', (label, shown) => {
    expect(formatShortcut(label, true)).toBe(shown);
  });

  it.each(['Ctrl+Shift+S', 'Alt+Q', 'Ctrl+0'])('elsewhere %s stays as written', (label) => {
    expect(formatShortcut(label, false)).toBe(label);
  });
});
