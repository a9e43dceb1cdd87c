// The short pulse a touch device gives when a long press lifts a map node.

/** How long the webview vibrates for a lift, in ms. */
export const LIFT_PULSE_MS = 15;

/** Vibrates briefly where the webview can; elsewhere nothing happens. */
export function vibrateBriefly(nav: Pick<Navigator, 'vibrate'> | undefined = globalThis.navigator): void {
  try {
    nav?.vibrate?.(LIFT_PULSE_MS);
  } catch {
    // A webview that refuses (no user gesture, no vibrator) simply gives no pulse.
  }
}

/**
 * The lift feedback on mobile. This shell has no haptic feedback of its
 * own to ask, so the webview's vibration is the whole of it.
 */
export function longPressHaptic(): void {
  vibrateBriefly();
}
