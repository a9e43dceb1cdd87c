import { describe, expect, it } from 'vitest';
import { THEME } from 'mind-elixir';
import { treeWidgetTheme } from './theme';

describe('treeWidgetTheme', () => {
  it.each(['#4a7cf0', '#d64545'])('puts the accent %s on the root and the selection, white paper, and keeps the rest', (accent) => {
    const theme = treeWidgetTheme(accent);
    expect(theme.name).toBe('quillora');
    expect(theme.palette).toEqual(THEME.palette);
    const { '--bgcolor': bg, '--root-bgcolor': rootBg, '--root-color': rootText, '--root-border-color': rootBorder, '--selected': selected, ...rest } =
      theme.cssVar!;
    expect([bg, rootBg, rootText, rootBorder, selected]).toEqual(['#ffffff', accent, '#ffffff', accent, accent]);
    const { '--bgcolor': _a, '--root-bgcolor': _b, '--root-color': _c, '--root-border-color': _d, '--selected': _e, ...defaults } = THEME.cssVar;
    expect(rest).toEqual(defaults);
  });

  it('leaves the library default theme alone', () => {
    const before = JSON.stringify(THEME);
    treeWidgetTheme('#000000').palette.push('#fff');
    expect(JSON.stringify(THEME)).toBe(before);
  });
});
