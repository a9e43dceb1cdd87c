// Watches the editor's margins and paints their gardens on one full-window
// canvas: polls the strips every 400 ms (and once after a resize settles),
// loads the flower engine on first use, grows each garden in once per
// document and settings, and shows it finished at once afterwards. A
// finished garden of a strip size not seen lately is drawn by the band
// worker off the page's thread; meanwhile the strip shows its side's last
// garden stretched to the new size.
import type { FloraArt, FloraOptions } from '../flowers/art';
import type { BandReply } from '../flowers/bandJobs';
import type { FloraScene } from '../flowers/scene';
import { bandJobs } from './bandWorkerClient';
import { prefersReducedMotion } from './floraDoc';
import {
  keepNewest,
  KEPT_MARGIN_GARDENS,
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
  /** The last redraw's engine calls and first painting on the page's thread, ms. */
  redrawMs: number;
  /** From the last redraw's start to its finished gardens painted (drawn by the worker or on the page), ms. */
  finishedMs: number;
  /** The painting times of the last growth's frames, ms. */
  frameMs: number[];
  /** The last redraw's parts, ms: sizing the canvas, the engine's growing, the first painting. */
  redrawParts: { setup: number; grow: number; paint: number };
  /** The last growth's frames split, ms: the engine's frame scene, and drawing it. */
  frameParts: { engine: number[]; draw: number[] };
  /** Readings of the strips made after resizes settled. */
  resizePolls: number;
  /** Finished strip gardens the band worker drew. */
  workerPictures: number;
}

export const marginReadout: MarginReadout = {
  strips: null,
  redraws: 0,
  growthFrames: 0,
  progress: 0,
  redrawMs: 0,
  finishedMs: 0,
  frameMs: [],
  redrawParts: { setup: 0, grow: 0, paint: 0 },
  frameParts: { engine: [], draw: [] },
  resizePolls: 0,
  workerPictures: 0,
};

/**
 * What the caller keeps for as long as it is mounted: the growth key that has
 * grown in, and the finished scenes drawn last, by their engine options (a
 * redraw whose gardens were drawn lately, as after a speed change or with a
 * panel hidden again, paints them again without the engine).
 */
export interface GrownKey {
  key: string | null;
  scenes: Map<string, KeptGarden>;
  /** What the canvas shows finished (window, scale, strips and their gardens); null when anything else. */
  shown: string | null;
}

/** A strip garden's finished picture: a copy of the canvas, or the band worker's drawing. */
type Picture = HTMLCanvasElement | ImageBitmap;

/** A finished strip garden kept: its scene (none when the worker drew it), its side, and its picture as painted at `scale` pixels a unit. */
export interface KeptGarden {
  scene: FloraScene | null;
  side: EditorMargin['side'];
  picture: Picture;
  scale: number;
}

/** One strip's garden as painted: its finished scene (and a kept picture of it), and while it grows in, the engine's drawing. */
interface Placed {
  strip: EditorMargin;
  scene: FloraScene | null;
  picture: Picture | null;
  art: FloraArt | null;
}

/** The newest kept garden of a side, to stand in while that side's garden at a new size is drawn. */
function standInFor(scenes: Map<string, KeptGarden>, side: EditorMargin['side']): Picture | null {
  let found: Picture | null = null;
  for (const kept of scenes.values()) if (kept.side === side) found = kept.picture;
  return found;
}

/** The band worker's finished pictures of gardens, in order; null for each it could not draw. */
function workerPictures(options: FloraOptions[], scale: number): Promise<(ImageBitmap | null)[]> {
  return Promise.all(
    options.map(
      (one) =>
        new Promise<ImageBitmap | null>((resolve) => {
          try {
            bandJobs.picture({ id: bandJobs.nextJobId(), options: one, scale }, (reply: BandReply) => resolve(reply.ok ? (reply.picture ?? null) : null));
          } catch (error) {
            console.warn('flora margins failed:', error);
            resolve(null);
          }
        }),
    ),
  );
}

/** Starts watching for `settings` and painting on `canvas`; the result stops it. */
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
    const key = marginGrowthKey(settings);
    const atOnce = grown.key === key || prefersReducedMotion();
    const keys = (strips ?? []).map((strip) => JSON.stringify(marginFloraOptions(strip, settings)));
    const picture = JSON.stringify([W, H, d, strips, keys]);
    if (atOnce && strips && strips.length > 0 && grown.shown === picture) {
      // The canvas already shows these gardens finished (a speed change alone).
      grown.key = key;
      marginReadout.redraws++;
      marginReadout.progress = 1;
      marginReadout.redrawParts = { setup: 0, grow: 0, paint: 0 };
      marginReadout.redrawMs = performance.now() - setupStarted;
      return;
    }
    grown.shown = null;
    // Setting a size, even the same one, makes a new backing store.
    const width = Math.round(W * d);
    const height = Math.round(H * d);
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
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

    grown.key = key;
    // Finished gardens with no picture at this scale are drawn by the worker; the page shows stand-ins meanwhile.
    const toDraw = atOnce ? strips.map((_, k) => k).filter((k) => grown.scenes.get(keys[k]!)?.scale !== d) : [];
    if (toDraw.length > 0) {
      const show = (strip: EditorMargin, image: Picture | null | undefined) => {
        ctx.setTransform(d, 0, 0, d, 0, 0);
        ctx.clearRect(strip.x - 2, strip.y - 2, strip.width + 4, strip.height + 4);
        if (image) ctx.drawImage(image, strip.x, strip.y, strip.width, strip.height);
      };
      strips.forEach((strip, k) => show(strip, toDraw.includes(k) ? standInFor(grown.scenes, strip.side) : grown.scenes.get(keys[k]!)?.picture));
      parts.paint = performance.now() - started;
      marginReadout.redrawMs = performance.now() - started;
      const drawn = await workerPictures(
        toDraw.map((k) => marginFloraOptions(strips[k]!, settings)),
        d,
      );
      if (stopped || seq !== redrawSeq) {
        for (const image of drawn) image?.close();
        return;
      }
      if (drawn.every((image) => image !== null)) {
        const gardens = strips.map((strip, k): KeptGarden => {
          const at = toDraw.indexOf(k);
          return at < 0 ? grown.scenes.get(keys[k]!)! : { scene: null, side: strip.side, picture: drawn[at]!, scale: d };
        });
        gardens.forEach((garden, k) => {
          if (toDraw.includes(k)) show(strips[k]!, garden.picture);
          keepNewest(grown.scenes, keys[k]!, garden, KEPT_MARGIN_GARDENS);
        });
        grown.shown = picture;
        marginReadout.workerPictures += toDraw.length;
        marginReadout.progress = 1;
        marginReadout.finishedMs = performance.now() - started;
        return;
      }
      // The worker failed: the page grows them itself.
      for (const image of drawn) image?.close();
    }
    const usable = (kept: KeptGarden | undefined): kept is KeptGarden => kept !== undefined && (kept.scale === d || kept.scene !== null);
    let placed: Placed[];
    try {
      placed = strips.map((strip, k) => {
        const kept = atOnce ? grown.scenes.get(keys[k]!) : undefined;
        if (usable(kept)) return { strip, scene: kept.scene, picture: kept.scale === d ? kept.picture : null, art: null };
        const art = flowers.flora(marginFloraOptions(strip, settings));
        arts.push(art);
        return { strip, scene: atOnce ? art.scene : null, picture: null, art };
      });
      parts.grow = performance.now() - started;
    } catch (error) {
      disposeArts();
      console.warn('flora margins failed:', error);
      return;
    }
    /** Keeps the finished scenes, and notes that the canvas shows them. */
    const keep = () => {
      placed.forEach((p, k) => {
        const garden = { scene: (p.scene ??= p.art!.scene), side: p.strip.side, picture: p.picture ?? pictureOf(p.strip), scale: d };
        keepNewest(grown.scenes, keys[k]!, garden, KEPT_MARGIN_GARDENS);
      });
      grown.shown = picture;
    };

    /** Paints one strip at progress p over its own cleared rectangle; the engine's time for its frame scene, ms. */
    const paintStrip = (at: Placed, p: number): number => {
      const { strip } = at;
      ctx.setTransform(d, 0, 0, d, 0, 0);
      // A little wider than the clip, so no edge pixel keeps an earlier frame's ink.
      ctx.clearRect(strip.x - 2, strip.y - 2, strip.width + 4, strip.height + 4);
      ctx.save();
      ctx.translate(strip.x, strip.y);
      ctx.beginPath();
      ctx.rect(0, 0, strip.width, strip.height);
      ctx.clip();
      if (p >= 1 && at.picture) {
        // A kept garden is its picture again.
        ctx.drawImage(at.picture, 0, 0, strip.width, strip.height);
        ctx.restore();
        return 0;
      }
      const asked = performance.now();
      const scene = p >= 1 ? (at.scene ??= at.art!.scene) : at.art!.frame(p);
      const engineMs = performance.now() - asked;
      flowers.drawScene(ctx, scene);
      ctx.restore();
      return engineMs;
    };
    /** A copy of a strip's finished painting, as the canvas holds it. */
    const pictureOf = (strip: EditorMargin): HTMLCanvasElement => {
      const copy = document.createElement('canvas');
      copy.width = Math.max(1, Math.round(strip.width * d));
      copy.height = Math.max(1, Math.round(strip.height * d));
      copy.getContext('2d')?.drawImage(canvas, Math.round(strip.x * d), Math.round(strip.y * d), copy.width, copy.height, 0, 0, copy.width, copy.height);
      return copy;
    };
    const paintAll = (p: number): number => {
      let engineMs = 0;
      for (const at of placed) engineMs += paintStrip(at, p);
      marginReadout.progress = p;
      return engineMs;
    };
    const firstPaint = (p: number) => {
      const painted = performance.now();
      const engineMs = paintAll(p);
      // The engine's finished or first frame scene counts as growing; painting is the drawing alone.
      parts.grow += engineMs;
      parts.paint = performance.now() - painted - engineMs;
      marginReadout.redrawMs = performance.now() - started;
      marginReadout.finishedMs = marginReadout.redrawMs;
    };
    if (atOnce) {
      firstPaint(1);
      keep();
      disposeArts();
      return;
    }
    marginReadout.frameMs = [];
    marginReadout.frameParts = { engine: [], draw: [] };
    const duration = marginGrowthMs(settings.speed);
    const start = performance.now();
    let turn = 0;
    const step = (now: number) => {
      frame = 0;
      if (stopped || seq !== redrawSeq) return;
      const p = Math.min(1, Math.max(0, now - start) / duration);
      const painted = performance.now();
      let engineMs: number;
      if (p < 1) {
        // One strip a frame, in turn: each grows at the display's rate over
        // the number of strips, and a frame costs one strip's drawing.
        marginReadout.growthFrames++;
        engineMs = paintStrip(placed[turn++ % placed.length]!, p);
        marginReadout.progress = p;
      } else {
        engineMs = paintAll(1);
        keep();
        disposeArts();
      }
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

  // A finished picture stays until a redraw shows it is still right or replaces it.
  if (grown.shown === null) canvas.getContext('2d')?.clearRect(0, 0, canvas.width, canvas.height);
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
