// The style values of the sunlight overlay, from the raw effect settings.

/** The overlay's opacity and the custom properties its style sheet reads. */
export interface SunlightStyle {
  readonly opacity: number;
  readonly '--fx-slat': string;
  readonly '--fx-dapple': string;
  readonly '--fx-billow': string;
  readonly '--fx-drift': string;
}

/**
 * The overlay's style for amount 1..10 and speed, scale and opacity in percent:
 * the blinds' stripe period, the shadow spots' size factor, and the periods of
 * the spots' motion and the blinds' drift.
 */
export function sunlightStyle(amount: number, speed: number, scale: number, opacity: number): SunlightStyle {
  const pace = Math.max(0.2, speed / 100);
  return {
    opacity: opacity / 100,
    '--fx-slat': `${Math.round(((64 - amount * 4) * scale) / 100)}px`,
    '--fx-dapple': String(scale / 100),
    '--fx-billow': `${(8 / pace).toFixed(2)}s`,
    '--fx-drift': `${(26 / pace).toFixed(2)}s`,
  };
}
