import { describe, expect, it, vi } from 'vitest';
import { translate } from '../../i18n';
import { saveMindmapImage } from '../../mindmap/export';
import { useFreshStore } from '../store/testStore';
import { buildMenus } from './buildMenus';
import type { MenuItem } from './types';

vi.mock('../../mindmap/export', async (original) => ({
  ...(await original<typeof import('../../mindmap/export')>()),
  saveMindmapImage: vi.fn(async () => true),
}));

const { state } = useFreshStore(() => ({ startWithExample: 'false' }));

function entry(id: string): MenuItem {
  const flatten = (items: readonly MenuItem[]): MenuItem[] => items.flatMap((item) => [item, ...flatten(item.items ?? [])]);
  const all = flatten(buildMenus(state(), { isMac: false, isMobile: false }, translate).flatMap((menu) => menu.items));
  return all.find((item) => item.id === id)!;
}

describe('File › Export saves the map as an image', () => {
  it.each([
    ['export.pngMind', 'Save as PNG (mindmap)', 'png'],
    ['export.svgMind', 'Save as SVG (mindmap)', 'svg'],
  ])('%s ("%s") is enabled while the map is shown and saves a %s', (id, label, format) => {
    const save = vi.mocked(saveMindmapImage);
    save.mockClear();
    expect(entry(id)).toMatchObject({ label, disabled: true });
    for (const show of [() => state().setMode('mindmap'), () => state().setSplitView(true)]) {
      show();
      expect(entry(id).disabled).toBe(false);
    }
    entry(id).onClick?.();
    expect(save.mock.calls).toEqual([[format]]);
  });
});
