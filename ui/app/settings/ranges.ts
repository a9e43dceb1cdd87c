/** The inclusive bounds of a numeric setting and its default. */
export interface SettingRange {
  readonly min: number;
  readonly max: number;
  readonly def: number;
}

export const editorFontSizeRange: SettingRange = { min: 10, max: 32, def: 16 };
export const editorLineHeightRange: SettingRange = { min: 1.2, max: 2.5, def: 1.7 };
export const editorListIndentRange: SettingRange = { min: 2, max: 8, def: 4 };
export const checkboxRadiusRange: SettingRange = { min: 2, max: 9, def: 4 };
export const mindEdgeWidthRange: SettingRange = { min: 1, max: 6, def: 2 };
export const mindHGapRange: SettingRange = { min: 20, max: 200, def: 60 };
export const mindVGapRange: SettingRange = { min: 4, max: 80, def: 16 };
export const fishboneAngleRange: SettingRange = { min: 35, max: 75, def: 60 };
export const stickerDensityRange: SettingRange = { min: 1, max: 10, def: 4 };
export const stickerMinSpaceRange: SettingRange = { min: 24, max: 300, def: 64 };
export const effectAmountRange: SettingRange = { min: 1, max: 10, def: 4 };
export const effectSpeedRange: SettingRange = { min: 20, max: 200, def: 100 };
export const effectScaleRange: SettingRange = { min: 40, max: 200, def: 100 };
export const effectOpacityRange: SettingRange = { min: 10, max: 100, def: 70 };
export const floraIntrudeRange: SettingRange = { min: 0, max: 100, def: 50 };
export const acrylicTintRange: SettingRange = { min: 0, max: 100, def: 65 };

/** The value when it is finite and within the range, bounds included; otherwise the range's default. */
export function rangeOrDefault(value: number, range: SettingRange): number {
  return Number.isFinite(value) && value >= range.min && value <= range.max ? value : range.def;
}

const DECIMAL_NUMERAL = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;

/**
 * A stored text read as a decimal numeral, ignoring surrounding white space:
 * an optional sign, digits, an optional fraction and exponent. Nothing at all
 * (absent, empty or only white space) is 0; anything else (hexadecimal,
 * binary, "Infinity") is not a number.
 */
export function parseDecimal(text: string | null): number {
  const trimmed = text?.trim() ?? '';
  if (trimmed === '') return 0;
  return DECIMAL_NUMERAL.test(trimmed) ? Number(trimmed) : Number.NaN;
}
