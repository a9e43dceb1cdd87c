import { describe, expect, it } from 'vitest';
import { applyThemeTokens, checkRadiusValue, type StyleTarget } from './apply';
import { defaultLightTokens, themeTokensFor } from './tokens';

/** A style target that keeps its properties in a map. */
function fakeTarget(initial: Record<string, string> = {}) {
  const properties = new Map(Object.entries(initial));
  const target: StyleTarget = {
    style: {
      setProperty: (name: string, value: string | null) => void properties.set(name, value ?? ''),
      removeProperty: (name: string) => {
        const old = properties.get(name) ?? '';
        properties.delete(name);
        return old;
      },
    },
  };
  return { target, properties };
}

describe('applyThemeTokens', () => {
  it('sets the theme properties and clears those the next tokens leave unset', () => {
    const { target, properties } = fakeTarget({ '--editor-font-size': '16px' });
    applyThemeTokens(target, { ...defaultLightTokens, link: '#00e', codeFont: 'Menlo' });
    expect(properties.get('--ed-link')).toBe('#00e');
    expect(properties.get('--ed-code-font')).toBe('Menlo');
    expect(properties.has('--ed-heading-font')).toBe(false);

    applyThemeTokens(target, themeTokensFor(undefined, 'dark'));
    expect(properties.has('--ed-link')).toBe(false);
    expect(properties.has('--ed-accent')).toBe(false);
    expect(properties.get('--ed-bg')).toBe('#1e1f22');

    applyThemeTokens(target, themeTokensFor(undefined, 'light'));
    expect(Object.fromEntries(properties)).toEqual({ '--editor-font-size': '16px' });
  });
});

describe('checkRadiusValue', () => {
  it.each([
    ['circle', 9, '50%'],
    ['square', 9, '0'],
    ['rounded', 9, '9px'],
    ['rounded', 2, '2px'],
    ['hexagon', 4, '4px'],
  ])('%s with a radius of %d gives %j', (shape, radius, expected) => {
    expect(checkRadiusValue(shape, radius)).toBe(expected);
  });
});
