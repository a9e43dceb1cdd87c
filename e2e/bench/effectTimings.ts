// Page-side probes for the effects benchmark: the interface thread's time in
// animation-frame callbacks, one sum per frame, and a way to switch a style
// rule on for a comparison run.

/** What the page reports of one measuring window. */
export interface FrameFigures {
  /** Frames in the window. */
  frames: number;
  /** Median and 95th percentile of the callback time per frame, ms. */
  medianMs: number;
  p95Ms: number;
  /** The window's width and height. */
  view: [number, number];
  /** What the canvas effect reads out (particles, wave layers); null when none runs. */
  readout: unknown;
}

/**
 * Wraps the page's requestAnimationFrame once, so every callback's run time is
 * summed per frame, and empties what it saw so far. `done` is called with nothing.
 */
export const resetFrameProbe = `
  if (!window.__fxProbe) {
    const request = window.requestAnimationFrame.bind(window);
    const probe = { busy: new Map() };
    window.requestAnimationFrame = (callback) => request((time) => {
      const start = performance.now();
      try {
        callback(time);
      } finally {
        probe.busy.set(time, (probe.busy.get(time) ?? 0) + performance.now() - start);
      }
    });
    window.__fxProbe = probe;
  }
  window.__fxProbe.busy.clear();
  arguments[0]();`;

/** Reads the figures of the frames since the last reset. */
export const readFrameProbe = `
  const busy = [...window.__fxProbe.busy.values()].sort((a, b) => a - b);
  const at = (q) => (busy.length ? busy[Math.min(busy.length - 1, Math.floor(q * busy.length))] : 0);
  arguments[0]({
    frames: busy.length,
    medianMs: at(0.5),
    p95Ms: at(0.95),
    view: [window.innerWidth, window.innerHeight],
    readout: window.__quilloraApp.ambientEffect(),
  });`;

/** Sets the effect, its amount and (for a comparison run) an extra style sheet. */
export function chooseEffect(effect: string, amount: number, extraCss = ''): string {
  return `
    const s = window.__quilloraApp.store.getState();
    s.setBgEffect(${JSON.stringify(effect)});
    s.setBgEffectAmount(${amount});
    let sheet = document.getElementById('fx-bench-style');
    if (!sheet) {
      sheet = document.createElement('style');
      sheet.id = 'fx-bench-style';
      document.head.append(sheet);
    }
    sheet.textContent = ${JSON.stringify(extraCss)};
    arguments[0]();`;
}
