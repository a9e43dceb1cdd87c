import {
  effectAmountRange,
  effectOpacityRange,
  effectScaleRange,
  effectSpeedRange,
  type SettingRange,
} from '../app/settings/ranges';

/** The background effects, in the order of the effect choices. */
export const backgroundEffects = ['none', 'snow', 'leaves-green', 'leaves-autumn', 'sunlight', 'waves', 'flora'] as const;

/** One background effect; "none" shows nothing. */
export type BackgroundEffect = (typeof backgroundEffects)[number];

/** True for a text that names one of the background effects. */
export function isBackgroundEffect(value: unknown): value is BackgroundEffect {
  return typeof value === 'string' && (backgroundEffects as readonly string[]).includes(value);
}

/** The text key that labels each effect, in the settings and in the View menu. */
export const effectLabelKeys: Readonly<Record<BackgroundEffect, string>> = {
  none: 'fx.none',
  snow: 'fx.snow',
  'leaves-green': 'fx.leavesGreen',
  'leaves-autumn': 'fx.leavesAutumn',
  sunlight: 'fx.sunlight',
  waves: 'fx.waves',
  flora: 'fx.flora',
};

/** The four parameters that every effect takes. */
export type EffectParam = 'amount' | 'speed' | 'scale' | 'opacity';

/** Each effect parameter's setting and range. */
export const effectParams: Readonly<
  Record<EffectParam, { readonly key: 'bgEffectAmount' | 'bgEffectSpeed' | 'bgEffectScale' | 'bgEffectOpacity'; readonly range: SettingRange }>
> = {
  amount: { key: 'bgEffectAmount', range: effectAmountRange },
  speed: { key: 'bgEffectSpeed', range: effectSpeedRange },
  scale: { key: 'bgEffectScale', range: effectScaleRange },
  opacity: { key: 'bgEffectOpacity', range: effectOpacityRange },
};

/** The parameters' defaults under "flora", while the user has never set them. */
export const floraEffectDefaults: Readonly<Record<EffectParam, number>> = {
  amount: 7,
  speed: 45,
  scale: 155,
  opacity: 40,
};
