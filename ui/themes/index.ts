export { applyWindowMaterial, getWindowMaterial, hasWindowMaterial } from './windowMaterial';
export { applyThemeTokens, checkRadiusValue, type StyleTarget } from './apply';
export {
  builtinThemePresets,
  completeThemeTokens,
  defaultDarkTokens,
  defaultFontStack,
  defaultLightTokens,
  defaultThemeDarkTokens,
  defaultThemeId,
  findThemePreset,
  themeTokenCssVars,
  themeTokenGroups,
  themeTokenKeys,
  themeTokensFor,
  tokenLabelKey,
  tokensToCssVars,
  type ThemeMode,
  type ThemePreset,
  type ThemeTokenKey,
  type ThemeTokens,
} from './tokens';
