import { effectParams, floraEffectDefaults, type BackgroundEffect, type EffectParam } from '../../effects/effectSettings';
import { readChoice } from './choices';
import type { NumberSettingName } from './keys';
import {
  acrylicTintRange,
  checkboxRadiusRange,
  editorFontSizeRange,
  editorLineHeightRange,
  editorListIndentRange,
  effectAmountRange,
  effectOpacityRange,
  effectScaleRange,
  effectSpeedRange,
  fishboneAngleRange,
  floraIntrudeRange,
  mindEdgeWidthRange,
  mindHGapRange,
  mindVGapRange,
  parseDecimal,
  rangeOrDefault,
  stickerDensityRange,
  stickerMinSpaceRange,
  type SettingRange,
} from './ranges';
import { readStored, writeStored } from './storage';

/**
 * How a new value is brought into shape before it is stored: rounded to a whole
 * number, a tenth or a half (then replaced by the default when out of range), or
 * clamped to the bounds, rounded first or not.
 */
type Step = 'whole' | 'tenth' | 'half' | 'clampWhole' | 'clamp';

interface NumberRule {
  readonly range: SettingRange;
  readonly step: Step;
}

const numberRules: Readonly<Record<NumberSettingName, NumberRule>> = {
  maxHeadingLevel: { range: { min: 1, max: 6, def: 3 }, step: 'clampWhole' },
  circularBorderDepth: { range: { min: 1, max: 6, def: 1 }, step: 'clampWhole' },
  editorFontSize: { range: editorFontSizeRange, step: 'whole' },
  editorLineHeight: { range: editorLineHeightRange, step: 'tenth' },
  editorListIndent: { range: editorListIndentRange, step: 'whole' },
  checkboxRadius: { range: checkboxRadiusRange, step: 'whole' },
  mindEdgeWidth: { range: mindEdgeWidthRange, step: 'half' },
  mindHGap: { range: mindHGapRange, step: 'whole' },
  mindVGap: { range: mindVGapRange, step: 'whole' },
  fishboneAngle: { range: fishboneAngleRange, step: 'whole' },
  stickerDensity: { range: stickerDensityRange, step: 'whole' },
  stickerMinSpace: { range: stickerMinSpaceRange, step: 'whole' },
  bgEffectAmount: { range: effectAmountRange, step: 'whole' },
  bgEffectSpeed: { range: effectSpeedRange, step: 'whole' },
  bgEffectScale: { range: effectScaleRange, step: 'whole' },
  bgEffectOpacity: { range: effectOpacityRange, step: 'whole' },
  bgFloraIntrude: { range: floraIntrudeRange, step: 'whole' },
  acrylicTint: { range: acrylicTintRange, step: 'whole' },
  splitRatio: { range: { min: 0.2, max: 0.8, def: 0.5 }, step: 'clamp' },
};

/** The bounds and default of a numeric setting. */
export function numberRange(name: NumberSettingName): SettingRange {
  return numberRules[name].range;
}

/**
 * The stored numeral when it lies within the range, else the default. An empty
 * text counts as 0, which only the ranges starting at 0 accept.
 */
function readInRange(name: NumberSettingName): number {
  return rangeOrDefault(parseDecimal(readStored(name)), numberRules[name].range);
}

/**
 * One effect parameter. While its key is absent it follows the effect ("flora"
 * has defaults of its own); a stored value outside the range reads as the range default.
 * The effect defaults to the stored one.
 */
export function readEffectParam(param: EffectParam, effect: BackgroundEffect = readChoice('bgEffect')): number {
  const { key, range } = effectParams[param];
  if (readStored(key) === null) return effect === 'flora' ? floraEffectDefaults[param] : range.def;
  return readInRange(key);
}

/**
 * How far margin flowers reach into the text; while never set, the older "text"
 * flow reads as all the way. Stored but empty, it reads 0.
 */
export function readBgFloraIntrude(): number {
  if (readStored('bgFloraIntrude') === null) return readStored('bgFloraFlow') === 'text' ? 100 : floraIntrudeRange.def;
  return readInRange('bgFloraIntrude');
}

/** The window's opacity over its material: the default while never set; stored but empty, it reads 0. */
export function readAcrylicTint(): number {
  if (readStored('acrylicTint') === null) return acrylicTintRange.def;
  return readInRange('acrylicTint');
}

const paramOfKey: Partial<Record<NumberSettingName, EffectParam>> = {
  bgEffectAmount: 'amount',
  bgEffectSpeed: 'speed',
  bgEffectScale: 'scale',
  bgEffectOpacity: 'opacity',
};

/** A numeric setting's value: the stored numeral when it lies within the range, else the default (never clamped). */
export function readNumber(name: NumberSettingName): number {
  const param = paramOfKey[name];
  if (param) return readEffectParam(param);
  if (name === 'bgFloraIntrude') return readBgFloraIntrude();
  if (name === 'acrylicTint') return readAcrylicTint();
  return readInRange(name);
}

function clamp(value: number, { min, max, def }: SettingRange): number {
  return Number.isNaN(value) ? def : Math.min(max, Math.max(min, value));
}

/** The value a numeric setting stores for a new value: brought to its step, then kept in range. */
export function settleNumber(name: NumberSettingName, value: number): number {
  const { range, step } = numberRules[name];
  switch (step) {
    case 'whole':
      return rangeOrDefault(Math.round(value), range);
    case 'tenth':
      return rangeOrDefault(Math.round(value * 10) / 10, range);
    case 'half':
      return rangeOrDefault(Math.round(value * 2) / 2, range);
    case 'clampWhole':
      return clamp(Math.round(value), range);
    case 'clamp':
      return clamp(value, range);
  }
}

/** Stores a numeric setting as its shortest decimal text and returns the value the store field takes. */
export function writeNumber(name: NumberSettingName, value: number): number {
  const settled = settleNumber(name, value);
  writeStored(name, String(settled));
  return settled;
}
