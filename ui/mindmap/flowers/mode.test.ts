import { describe, expect, it } from 'vitest';
import { flowerModeOf } from './mode';

function frontmatter(flora: string | null, type: string | null): string | null {
  const lines = [flora === null ? null : `mindmap_flora: ${flora}`, type === null ? null : `mindmap_type: ${type}`].filter((l) => l !== null);
  return lines.length > 0 ? lines.join('\n') : null;
}

describe('flower mode: the document line, then a legacy "flora" direction, then the setting', () => {
  it.each<[string | null, string | null, boolean, boolean]>([
    ['true', null, false, true],
    ['true', null, true, true],
    ['false', 'flora', false, false],
    ['false', 'side', false, false],
    ['true', 'down', false, true],
    ['false', 'flora', true, false],
    ['false', null, true, false],
    ['true', 'flora', false, true],
    [null, 'flora', false, true],
    [null, 'flora', true, true],
    [null, 'side', true, true],
    [null, 'side', false, false],
    [null, null, true, true],
    [null, null, false, false],
    ['maybe', 'radial', true, true],
    ['maybe', null, false, false],
  ])('mindmap_flora %s, mindmap_type %s, setting %s → %s', (flora, type, setting, expected) => {
    expect(flowerModeOf(frontmatter(flora, type), setting)).toBe(expected);
  });
});
