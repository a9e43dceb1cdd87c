// The rows of the Effects settings section as data, and which of them show
// for the effect chosen.
import {
  effectAmountRange,
  effectOpacityRange,
  effectScaleRange,
  effectSpeedRange,
  floraIntrudeRange,
  type NumberSettingName,
  type SettingRange,
} from '../app/settings';
import type { AppState } from '../app/store';
import type { BackgroundEffect } from './effectSettings';

/** A slider row bound to one number setting. */
export interface EffectSliderRow {
  readonly kind: 'slider';
  readonly labelKey: string;
  readonly setting: Extract<NumberSettingName, 'bgFloraIntrude' | 'bgEffectAmount' | 'bgEffectSpeed' | 'bgEffectScale' | 'bgEffectOpacity'>;
  /** Writes the setting through the store's setter. */
  readonly set: (state: AppState, value: number) => void;
  readonly range: SettingRange;
  readonly step: number;
  /** Printed after the value. */
  readonly unit: '' | '%';
}

/** The effect choice, the flower style list, or a slider. */
export type EffectRow = { readonly kind: 'effect' | 'style'; readonly labelKey: string } | EffectSliderRow;

const slider = (row: Omit<EffectSliderRow, 'kind'>): EffectSliderRow => ({ kind: 'slider', ...row });

const reach = slider({
  labelKey: 'fx.floraIntrude',
  setting: 'bgFloraIntrude',
  set: (s, v) => s.setBgFloraIntrude(v),
  range: floraIntrudeRange,
  step: 5,
  unit: '%',
});
const parameters = [
  slider({ labelKey: 'fx.amount', setting: 'bgEffectAmount', set: (s, v) => s.setBgEffectAmount(v), range: effectAmountRange, step: 1, unit: '' }),
  slider({ labelKey: 'fx.speed', setting: 'bgEffectSpeed', set: (s, v) => s.setBgEffectSpeed(v), range: effectSpeedRange, step: 5, unit: '%' }),
  slider({ labelKey: 'fx.scale', setting: 'bgEffectScale', set: (s, v) => s.setBgEffectScale(v), range: effectScaleRange, step: 5, unit: '%' }),
  slider({ labelKey: 'fx.opacity', setting: 'bgEffectOpacity', set: (s, v) => s.setBgEffectOpacity(v), range: effectOpacityRange, step: 5, unit: '%' }),
];

/**
 * The rows shown under `effect`, in order: the effect choice; the reach into
 * the text under "flora" only; the flower style always (the mind map's flowers
 * use it too); the four parameters unless the effect is "none".
 */
export function effectRows(effect: BackgroundEffect): EffectRow[] {
  return [
    { kind: 'effect', labelKey: 'fx.effect' },
    ...(effect === 'flora' ? [reach] : []),
    { kind: 'style', labelKey: 'fx.floraStyle' },
    ...(effect === 'none' ? [] : parameters),
  ];
}
