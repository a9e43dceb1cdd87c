import { describe, expect, it } from 'vitest';
import {
  completeThemeTokens,
  defaultDarkTokens,
  defaultLightTokens,
  defaultThemeDarkTokens,
  findThemePreset,
  themeTokenCssVars,
  themeTokenGroups,
  themeTokenKeys,
  themeTokensFor,
  tokensToCssVars,
  type ThemePreset,
} from './tokens';

const preset = (id: string, bg: string): ThemePreset => ({
  id,
  name: id,
  tokens: { ...defaultLightTokens, bg },
  dark: { ...defaultDarkTokens, bg: `${bg}d` },
});

describe('the token model', () => {
  it.each([
    ['bg', '--ed-bg'],
    ['codeFg', '--ed-code-fg'],
    ['codeblockBg', '--ed-codeblock-bg'],
    ['tableHeadBg', '--ed-table-head-bg'],
    ['headingFont', '--ed-heading-font'],
    ['foldBg', '--ed-fold-bg'],
  ] as const)('names the property of %s %s', (key, property) => {
    expect(themeTokenCssVars[key]).toBe(property);
  });

  it('shows every token in exactly one group', () => {
    const grouped = themeTokenGroups.flatMap((group) => group.tokens);
    expect([...grouped].sort()).toEqual([...themeTokenKeys].sort());
    expect(themeTokenKeys).toHaveLength(25);
  });
});

describe('completeThemeTokens', () => {
  it.each<[string, unknown, Partial<typeof defaultLightTokens>]>([
    ['only a background', { bg: '#111' }, { bg: '#111' }],
    ['keys outside the set', { bg: '#111', shadow: '#000', toString: 'x' }, { bg: '#111' }],
    ['empty texts', { bg: '', font: '' }, {}],
    ['values that are not texts', { bg: 5, text: null, muted: { c: 1 }, accent: true }, {}],
    ['a dark record', { ...defaultDarkTokens, text: '' }, { ...defaultDarkTokens, text: defaultLightTokens.text, link: '' }],
    ['null', null, {}],
    ['a text', 'dark', {}],
  ])('fills %s from the light defaults', (_, partial, overrides) => {
    const completed = completeThemeTokens(partial);
    expect(completed).toEqual({ ...defaultLightTokens, ...overrides });
    expect(Object.keys(completed)).toEqual([...themeTokenKeys]);
  });
});

describe('selecting the tokens of a view', () => {
  const presets = [preset('dusk', '#222'), preset('sea', '#00f'), preset('dusk', '#999')];

  it.each<[string, 'light' | 'dark', string | undefined]>([
    ['dusk', 'light', '#222'],
    ['dusk', 'dark', '#222d'],
    ['sea', 'light', '#00f'],
    ['gone', 'light', undefined],
    ['default', 'light', undefined],
  ])('%s in %s mode', (themeId, mode, bg) => {
    expect(themeTokensFor(findThemePreset(presets, themeId), mode)?.bg).toBe(bg);
  });

  it('gives the default theme the dark defaults without an accent, in dark mode only', () => {
    expect(themeTokensFor(findThemePreset(presets, 'gone'), 'dark')).toEqual(defaultThemeDarkTokens);
    expect(defaultThemeDarkTokens).toEqual({ ...defaultDarkTokens, accent: '' });
  });

  it('never picks a preset for the default theme, even one with the id "default"', () => {
    expect(findThemePreset([preset('default', '#000')], 'default')).toBeUndefined();
  });
});

describe('token values that are not colours', () => {
  // What an imported or hand-written theme may hold; none may reach a style property.
  const unsafe = [
    'url(http://127.0.0.1:9/bg.png)',
    'URL( "http://x/y.png" )',
    '#fff url(http://x/y.png)',
    'image-set(url(x.png) 1x)',
    'linear-gradient(red, blue)',
    'rgb(0 0 0) ; background-image: url(x)',
    'var(--somewhere)',
    'u\\72 l(http://x)',
    'rgb(calc(1) 0 0)',
    'red /* x */',
  ];
  const withBg = (value: string): ThemePreset => ({
    id: 'p',
    name: 'p',
    tokens: { ...defaultLightTokens, bg: value, quoteBg: value, codeBg: value, link: value, font: `x, ${value}` },
    dark: { ...defaultDarkTokens, bg: value, codeFont: value },
  });

  it.each(unsafe)('%s falls back to the mode\'s defaults and never becomes a property value', (value) => {
    const light = themeTokensFor(withBg(value), 'light')!;
    const dark = themeTokensFor(withBg(value), 'dark')!;
    expect([light.bg, light.quoteBg, light.codeBg, light.link, light.font]).toEqual([
      defaultLightTokens.bg,
      defaultLightTokens.quoteBg,
      defaultLightTokens.codeBg,
      '',
      defaultLightTokens.font,
    ]);
    expect([dark.bg, dark.codeFont]).toEqual([defaultDarkTokens.bg, '']);
    const raw = Object.values(tokensToCssVars({ ...defaultLightTokens, bg: value, font: `x, ${value}` }));
    expect(raw.filter((drawn) => drawn.includes(value))).toEqual([]);
  });

  it.each([
    ['#12345678', 'bg'],
    ['RebeccaPurple', 'bg'],
    ['transparent', 'quoteBg'],
    ['rgba(0, 0, 0, 0.06)', 'codeBg'],
    ['hsl(120deg 50% 40% / .5)', 'text'],
    ['color-mix(in srgb, red 30%, #00f)', 'accent'],
    ['oklch(70% 0.1 200)', 'link'],
    ['light-dark(#fff, rgb(0 0 0))', 'tableStripe'],
    ['"Fira Code", ui-monospace, monospace', 'codeFont'],
  ] as const)('keeps the colour or font %s of %s as written', (value, key) => {
    const preset: ThemePreset = { id: 'p', name: 'p', tokens: { ...defaultLightTokens, [key]: value }, dark: { ...defaultDarkTokens } };
    expect(themeTokensFor(preset, 'light')![key]).toBe(value);
    expect(tokensToCssVars(preset.tokens)[themeTokenCssVars[key]]).toBe(value);
  });
});

describe('tokensToCssVars', () => {
  it('sets every property of the default dark theme but the accent, the link and the extra fonts', () => {
    const vars = tokensToCssVars(themeTokensFor(undefined, 'dark'));
    const unset = Object.values(themeTokenCssVars).filter((property) => !(property in vars));
    expect(unset).toEqual(['--ed-accent', '--ed-link', '--ed-heading-font', '--ed-quote-font', '--ed-code-font']);
    expect(Object.keys(vars)).toHaveLength(20);
    expect(vars['--ed-selection']).toBe('rgba(126, 162, 255, 0.30)');
  });

  it('lists properties in token order and sets none for no tokens', () => {
    expect(Object.keys(tokensToCssVars({ ...defaultLightTokens, link: '#00e' })).slice(0, 4)).toEqual([
      '--ed-bg',
      '--ed-text',
      '--ed-accent',
      '--ed-link',
    ]);
    expect(tokensToCssVars(undefined)).toEqual({});
  });
});
