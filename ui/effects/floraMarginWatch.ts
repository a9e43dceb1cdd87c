// Watches the editor's margins and paints their gardens on one full-window
// canvas: polls the strips every 400 ms (and once after a resize settles),
// loads the flower engine on first use, grows each garden in once per
// document and settings, and shows it finished at once afterwards.
import type { FloraArt } from '../flowers/art';
import { prefersReducedMotion } from './floraDoc';
import {
  marginFloraOptions,
  marginGrowthKey,
  marginGrowthMs,
  marginsBeside,
  marginsDiffer,
  type EditorMargin,
  type MarginSettings,
} from './floraMarginPlan';

/** How often the strips are read, ms. */
export const MARGIN_POLL_MS = 400;
/** A resize is read once, this long after the last resize event, ms. */
export const MARGIN_RESIZE_SETTLE_MS = 150;

type FlowerModule = typeof import('../flowers/index');

let engine: Promise<FlowerModule> | null = null;

/** The flower engine, loaded once; a failed load is tried again on the next call. */
function loadEngine(): Promise<FlowerModule> {
  engine ??= import('../flowers/index').catch((error: unknown) => {
    engine = null;
    throw error;
  });
  return engine;
}

/** The strips beside the editor's text column, or null when no editor is shown. */
export function findEditorMargins(): EditorMargin[] | null {
  const content = document.querySelector('.editor-host .cm-content');
  const editor = content?.closest('.cm-editor');
  if (!content || !editor) return null;
  return marginsBeside(content.getBoundingClientRect(), editor.getBoundingClientRect());
}

/** What the margin flowers did last, for the automation handle. */
export interface MarginReadout {
  strips: EditorMargin[] | null;
  /** Redraws that reached the engine. */
  redraws: number;
  /** Growth frames painted before the finished garden. */
  growthFrames: number;
  /** Progress of the last painting (1: finished). */
  progress: number;
  /** The last redraw's engine calls and first painting, ms. */
  redrawMs: number;
  /** The painting times of the last growth's frames, ms. */
  frameMs: number[];
  /** The last redraw's parts, ms: sizing the canvas, the engine's growing, the first painting. */
  redrawParts: { setup: number; grow: number; paint: number };
  /** The last growth's frames split, ms: the engine's frame scene, and drawing it. */
  frameParts: { engine: number[]; draw: number[] };
  /** Readings of the strips made after resizes settled. */
  resizePolls: number;
}

export const marginReadout: MarginReadout = {
  strips: null,
  redraws: 0,
  growthFrames: 0,
  progress: 0,
  redrawMs: 0,
  frameMs: [],
  redrawParts: { setup: 0, grow: 0, paint: 0 },
  frameParts: { engine: [], draw: [] },
  resizePolls: 0,
};

/** The growth key that has grown in, kept by the caller for as long as it is mounted. */
export interface GrownKey {
  key: string | null;
}

/** Starts watching for `settings` and painting on `canvas`; the result stops it and clears the canvas. */
export function watchFloraMargins(canvas: HTMLCanvasElement, settings: MarginSettings, grown: GrownKey): () => void {
  let current: EditorMargin[] | null = null;
  let stopped = false;
  let redrawSeq = 0;
  let frame = 0;
  let resizeTimer: ReturnType<typeof setTimeout> | undefined;
  let arts: FloraArt[] = [];

  const cancelFrame = () => {
    if (frame) cancelAnimationFrame(frame);
    frame = 0;
  };
  const disposeArts = () => {
    for (const art of arts) art.dispose();
    arts = [];
  };

  const redraw = async (strips: EditorMargin[] | null): Promise<void> => {
    cancelFrame();
    const seq = ++redrawSeq;
    let flowers: FlowerModule;
    try {
      flowers = await loadEngine();
    } catch (error) {
      console.warn('flora margins failed:', error);
      return;
    }
    if (stopped || seq !== redrawSeq) return;
    disposeArts();
    const setupStarted = performance.now();
    const W = window.innerWidth;
    const H = window.innerHeight;
    const d = Math.min(2, window.devicePixelRatio || 1);
    canvas.width = Math.round(W * d);
    canvas.height = Math.round(H * d);
    canvas.style.width = `${W}px`;
    canvas.style.height = `${H}px`;
    const ctx = canvas.getContext('2d');
    if (!ctx) return;
    ctx.setTransform(d, 0, 0, d, 0, 0);
    ctx.clearRect(0, 0, W, H);
    marginReadout.redraws++;
    marginReadout.progress = 0;
    if (!strips || strips.length === 0) return;
    const started = performance.now();
    const parts = { setup: started - setupStarted, grow: 0, paint: 0 };
    marginReadout.redrawParts = parts;
    try {
      for (const strip of strips) arts.push(flowers.flora(marginFloraOptions(strip, settings)));
      parts.grow = performance.now() - started;
    } catch (error) {
      disposeArts();
      console.warn('flora margins failed:', error);
      return;
    }
    const placed = strips.map((strip, k) => ({ strip, art: arts[k]! }));
    /** Paints progress p; the engine's time for the frame scenes, ms. */
    const paint = (p: number): number => {
      let engineMs = 0;
      ctx.setTransform(d, 0, 0, d, 0, 0);
      ctx.clearRect(0, 0, W, H);
      for (const { strip, art } of placed) {
        ctx.save();
        ctx.translate(strip.x, strip.y);
        ctx.beginPath();
        ctx.rect(0, 0, strip.width, strip.height);
        ctx.clip();
        const asked = performance.now();
        const scene = p >= 1 ? art.scene : art.frame(p);
        engineMs += performance.now() - asked;
        flowers.drawScene(ctx, scene);
        ctx.restore();
      }
      marginReadout.progress = p;
      return engineMs;
    };
    const firstPaint = (p: number) => {
      const painted = performance.now();
      paint(p);
      parts.paint = performance.now() - painted;
      marginReadout.redrawMs = performance.now() - started;
    };
    const key = marginGrowthKey(settings);
    if (grown.key === key || prefersReducedMotion()) {
      grown.key = key;
      firstPaint(1);
      return;
    }
    grown.key = key;
    marginReadout.frameMs = [];
    marginReadout.frameParts = { engine: [], draw: [] };
    const duration = marginGrowthMs(settings.speed);
    const start = performance.now();
    const step = (now: number) => {
      frame = 0;
      if (stopped || seq !== redrawSeq) return;
      const p = Math.min(1, Math.max(0, now - start) / duration);
      if (p < 1) marginReadout.growthFrames++;
      const painted = performance.now();
      const engineMs = paint(p);
      const frameMs = performance.now() - painted;
      marginReadout.frameMs.push(frameMs);
      marginReadout.frameParts.engine.push(engineMs);
      marginReadout.frameParts.draw.push(frameMs - engineMs);
      if (p < 1) frame = requestAnimationFrame(step);
    };
    firstPaint(0);
    frame = requestAnimationFrame(step);
  };

  const poll = () => {
    const strips = findEditorMargins();
    if (!marginsDiffer(current, strips)) return;
    current = strips;
    marginReadout.strips = strips;
    void redraw(strips);
  };
  const onResize = () => {
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(() => {
      marginReadout.resizePolls++;
      poll();
    }, MARGIN_RESIZE_SETTLE_MS);
  };

  const clear = canvas.getContext('2d');
  clear?.clearRect(0, 0, canvas.width, canvas.height);
  marginReadout.strips = null;
  poll();
  const interval = setInterval(poll, MARGIN_POLL_MS);
  window.addEventListener('resize', onResize);

  return () => {
    stopped = true;
    clearInterval(interval);
    clearTimeout(resizeTimer);
    window.removeEventListener('resize', onResize);
    cancelFrame();
    disposeArts();
  };
}
