import { themeTokenCssVars, tokensToCssVars, type ThemeTokens } from './tokens';

/** The part of an element that theme properties are written to. */
export interface StyleTarget {
  readonly style: Pick<CSSStyleDeclaration, 'setProperty' | 'removeProperty'>;
}

const tokenProperties = Object.values(themeTokenCssVars);

/**
 * Puts the tokens on an element as inline "--ed-" properties, and removes the
 * token properties that these tokens leave unset, so the style sheet's defaults show.
 */
export function applyThemeTokens(target: StyleTarget, tokens: Readonly<ThemeTokens> | undefined): void {
  const vars = tokensToCssVars(tokens);
  for (const property of tokenProperties) {
    const value = vars[property];
    if (value === undefined) target.style.removeProperty(property);
    else target.style.setProperty(property, value);
  }
}

/** The value of "--ed-check-radius": round for circles, none for squares, else the radius in pixels. */
export function checkRadiusValue(shape: string, radius: number): string {
  if (shape === 'circle') return '50%';
  if (shape === 'square') return '0';
  return `${radius}px`;
}
