import { describe, expect, it } from 'vitest';
import { defaultLightTokens } from '../tokens';
import { obsidianVariants, tokensFromObsidianVars } from './obsidian';

describe('the Obsidian mapping', () => {
  it.each([
    ['bg', { '--background-primary-alt': '#111111' }, '#111111'],
    // An unresolved value is skipped for the next name.
    ['bg', { '--background-primary': 'var(--nowhere)', '--background-primary-alt': '#222222' }, '#222222'],
    ['accent', { '--accent-h': '200', '--accent-s': '50%', '--accent-l': '40%' }, 'hsl(200, 50%, 40%)'],
    ['accent', { '--accent-h': '200', '--accent-s': '50%' }, defaultLightTokens.accent],
    ['heading', { '--text-normal': '#333333' }, '#333333'],
    ['muted', { '--text-faint': '#999999', '--text-normal': '#333333' }, '#999999'],
    ['quoteBorder', { '--interactive-accent': '#7c3aed', '--background-modifier-border': '#cccccc' }, '#7c3aed'],
    ['quoteBorder', { '--divider-color': '#cccccc' }, '#cccccc'],
    ['quoteColor', { '--text-muted': '#888888' }, '#888888'],
    ['codeblockBg', { '--background-secondary': '#f5f5f5' }, '#f5f5f5'],
    ['foldBg', { '--code-background': '#eeeeee' }, '#eeeeee'],
    ['tableStripe', { '--background-secondary-alt': '#fafafa' }, '#fafafa'],
    ['link', { '--text-accent': 'var(--interactive-accent)', '--interactive-accent': '#7c3aed' }, '#7c3aed'],
    ['selection', { '--text-selection': 'rgba(var(--rgb, 1, 2, 3), 0.3)' }, 'rgba(1, 2, 3, 0.3)'],
    ['quoteFont', { '--font-text': 'Inter' }, ''],
    ['codeFont', { '--font-monospace-theme': 'JetBrains Mono' }, 'JetBrains Mono'],
  ] as const)('%s from %j is %j', (token, vars, value) => {
    expect(tokensFromObsidianVars(vars)[token]).toBe(value);
  });

  it.each([
    [{ global: { '--a': '1' }, light: {}, dark: {} }, ['default']],
    [{ global: { '--a': '1' }, light: { '--b': '2' }, dark: {} }, ['light']],
    [{ global: {}, light: { '--b': '2' }, dark: { '--c': '3' } }, ['light', 'dark']],
    [{ global: {}, light: {}, dark: {} }, []],
  ])('the maps %j give the variants %j', (maps, variants) => {
    expect(obsidianVariants(maps).map((v) => v.variant)).toEqual(variants);
  });

  it('a mode overlays the variables for both modes', () => {
    const [dark] = obsidianVariants({
      global: { '--background-primary': '#ffffff', '--text-normal': '#111111' },
      light: {},
      dark: { '--background-primary': '#000000' },
    });
    expect(dark!.tokens).toMatchObject({ bg: '#000000', text: '#111111' });
  });
});
