// Flower bands inside the editor: the content is cut into 1000 px bands, and
// the text-band worker grows one picture per band near the viewport on a
// canvas of its own, behind the text. A band regrows when its text moves;
// the new picture fades in over the old one.
import { ViewPlugin, type EditorView, type PluginValue, type ViewUpdate } from '@codemirror/view';
import type { BandJob, BandReply } from '../flowers/bandJobs';
import type { Rect } from '../flowers/mergeTextLines';
import { appStore } from '../app/store';
import type { AppState } from '../app/store/types';
import { bandJobs } from './bandWorkerClient';
import { floraDocName, prefersReducedMotion } from './floraDoc';
import {
  BAND_GROW_MS,
  BAND_HEIGHT,
  BAND_LEAVE_MS,
  BAND_SYNC_DELAY,
  bandDropped,
  bandHeight,
  bandKeepOut,
  bandSignature,
  baseBandSignature,
  wantedBands,
} from './floraBands';
import './floraBands.css';

/** True while the flowers grow inside the editor: effect "flora" with a reach above 0. */
export function floraBandActive(state: AppState = appStore.getState()): boolean {
  return state.bgEffect === 'flora' && state.bgFloraIntrude > 0;
}

/** The settings whose change syncs the bands at once. */
const watchedSettings = ['bgEffect', 'bgFloraIntrude', 'bgFloraStyle', 'bgEffectAmount', 'bgEffectScale', 'bgEffectOpacity', 'filePath'] as const;

interface FloraBand {
  index: number;
  canvas: HTMLCanvasElement;
  grownSig: string | null;
  pending: number | null;
}

/** The editor's placeholder for lines it has not rendered. */
const UNRENDERED = 'cm-gap';

const layers = new Set<FloraBandLayer>();

/** The latest bands' times from the sync that sent their job to their picture shown, ms. */
const pictureTimes: number[] = [];
/** The latest syncs' times on the interface thread, ms. */
const syncTimes: number[] = [];

function note(times: number[], ms: number): void {
  times.push(ms);
  if (times.length > 50) times.shift();
}

class FloraBandLayer implements PluginValue {
  private readonly layer = document.createElement('div');
  private readonly bands = new Map<number, FloraBand>();
  private readonly leaving = new Map<HTMLCanvasElement, ReturnType<typeof setTimeout>>();
  private timer: ReturnType<typeof setTimeout> | undefined;
  private frame = 0;
  private readonly unsubscribe: () => void;
  private readonly onScroll = () => {
    if (this.wanted()) this.schedule(BAND_SYNC_DELAY.now);
  };

  constructor(private readonly view: EditorView) {
    this.layer.className = 'cm-flora-layer';
    this.layer.setAttribute('aria-hidden', 'true');
    view.scrollDOM.insertBefore(this.layer, view.scrollDOM.firstChild);
    view.scrollDOM.addEventListener('scroll', this.onScroll, { passive: true });
    this.unsubscribe = appStore.subscribe((state, before) => {
      if (watchedSettings.some((key) => state[key] !== before[key])) this.schedule(BAND_SYNC_DELAY.now);
    });
    layers.add(this);
    this.schedule(BAND_SYNC_DELAY.layout);
  }

  update(update: ViewUpdate): void {
    if (!this.wanted()) return;
    if (update.docChanged) this.schedule(BAND_SYNC_DELAY.edit);
    else if (update.viewportChanged || update.geometryChanged) this.schedule(BAND_SYNC_DELAY.layout);
  }

  destroy(): void {
    clearTimeout(this.timer);
    cancelAnimationFrame(this.frame);
    this.unsubscribe();
    this.view.scrollDOM.removeEventListener('scroll', this.onScroll);
    this.dropAll();
    this.layer.remove();
    layers.delete(this);
  }

  /**
   * Whether edits and scrolling need a sync: not while the bands are off and
   * none is left to drop (turning them on syncs through the store).
   */
  private wanted(): boolean {
    return this.bands.size > 0 || floraBandActive();
  }

  /** Only the last scheduling counts; the sync runs on an animation frame. */
  private schedule(delay: number): void {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      cancelAnimationFrame(this.frame);
      this.frame = requestAnimationFrame(() => {
        this.frame = 0;
        const started = performance.now();
        this.sync();
        note(syncTimes, performance.now() - started);
      });
    }, delay);
  }

  private dropBand(band: FloraBand): void {
    this.removeCanvas(band.canvas);
    this.bands.delete(band.index);
  }

  private dropAll(): void {
    for (const band of [...this.bands.values()]) this.dropBand(band);
    for (const canvas of [...this.leaving.keys()]) this.removeCanvas(canvas);
  }

  /** Takes a canvas away and stops its job's animation. */
  private removeCanvas(canvas: HTMLCanvasElement): void {
    clearTimeout(this.leaving.get(canvas));
    this.leaving.delete(canvas);
    if (canvas.dataset.job !== undefined) bandJobs.cancel(Number(canvas.dataset.job));
    canvas.remove();
  }

  /** A rectangle on the screen in the layer's space. */
  private local(r: DOMRect, scroller: DOMRect): Rect {
    const { scrollLeft, scrollTop } = this.view.scrollDOM;
    return { x: r.left - scroller.left + scrollLeft, y: r.top - scroller.top + scrollTop, width: r.width, height: r.height };
  }

  /**
   * The text rectangles between `top` and `bottom` in band space, and whether
   * part of that span is the editor's placeholder for lines it has not rendered
   * (it adds no rectangle: it is no block of the text).
   */
  private textIn(top: number, bottom: number, scroller: DOMRect): { rects: Rect[]; unrendered: boolean } {
    const rects: Rect[] = [];
    let unrendered = false;
    const range = document.createRange();
    for (const child of this.view.contentDOM.children) {
      const box = this.local(child.getBoundingClientRect(), scroller);
      if (box.y + box.height < top || box.y > bottom) continue;
      if (child.classList.contains(UNRENDERED)) {
        unrendered = true;
        continue;
      }
      if (!child.classList.contains('cm-line')) {
        rects.push(box);
        continue;
      }
      range.selectNodeContents(child);
      for (const row of range.getClientRects()) if (row.width >= 1 && row.height >= 1) rects.push(this.local(row, scroller));
    }
    return { rects: rects.map((r) => ({ ...r, y: r.y - top })), unrendered };
  }

  private sync(): void {
    const state = appStore.getState();
    if (!floraBandActive(state)) {
      this.dropAll();
      this.layer.style.display = 'none';
      return;
    }
    this.layer.style.display = '';
    this.layer.style.opacity = String(state.bgEffectOpacity / 100);
    const scroller = this.view.scrollDOM;
    const S = scroller.getBoundingClientRect();
    const width = scroller.clientWidth;
    const content = this.view.contentDOM;
    const H = content.offsetHeight;
    this.layer.style.height = `${H}px`;
    const wanted = wantedBands(scroller.scrollTop, scroller.clientHeight, H);
    for (const band of [...this.bands.values()]) if (bandDropped(band.index, wanted, H)) this.dropBand(band);

    const doc = floraDocName(state.filePath);
    const reach = state.bgFloraIntrude / 100;
    const base = baseBandSignature({ style: state.bgFloraStyle, amount: state.bgEffectAmount, scale: state.bgEffectScale, reach: state.bgFloraIntrude, width, doc });
    const column = this.local(content.getBoundingClientRect(), S);
    const padding = getComputedStyle(content);
    const left = column.x + parseFloat(padding.paddingLeft);
    const right = column.x + column.width - parseFloat(padding.paddingRight);

    for (let n = wanted.first; n <= wanted.last; n++) {
      const top = n * BAND_HEIGHT;
      const height = bandHeight(n, H);
      if (height === 0) continue;
      // A band out of view whose span holds lines the editor has not rendered
      // waits, keeping its picture, until its text is there. A band in view
      // grows now: its unrendered part lies out of view and regrows once shown.
      const lines = this.textIn(top, top + height, S);
      const inView = top < scroller.scrollTop + scroller.clientHeight && top + height > scroller.scrollTop;
      if (lines.unrendered && !inView) continue;
      const { text, core } = bandKeepOut(lines.rects, left, right, reach, height);
      const signature = bandSignature(base, height, text);
      let band = this.bands.get(n);
      if (!band) {
        const canvas = document.createElement('canvas');
        canvas.className = 'cm-flora-band';
        this.layer.append(canvas);
        band = { index: n, canvas, grownSig: null, pending: null };
        this.bands.set(n, band);
      }
      if (band.grownSig !== signature && band.pending === null) this.grow(band, signature, { width, height, text, keep: core, seed: `${doc}#band${n}` }, state);
    }
  }

  private grow(band: FloraBand, signature: string, shape: Pick<BandJob, 'width' | 'height' | 'text' | 'keep' | 'seed'>, state: AppState): void {
    const id = bandJobs.nextJobId();
    const job: BandJob = {
      id,
      ...shape,
      scale: Math.min(1.5, window.devicePixelRatio || 1),
      style: state.bgFloraStyle,
      density: 0.3 + state.bgEffectAmount * 0.06,
      bloomSize: (46 * state.bgEffectScale) / 100,
      growMs: prefersReducedMotion() ? 0 : BAND_GROW_MS,
    };
    const canvas = document.createElement('canvas');
    canvas.className = 'cm-flora-band';
    canvas.dataset.job = String(id);
    canvas.style.top = `${band.index * BAND_HEIGHT}px`;
    canvas.style.width = `${job.width}px`;
    canvas.style.height = `${job.height}px`;
    let offscreen: OffscreenCanvas;
    try {
      offscreen = canvas.transferControlToOffscreen();
    } catch (error) {
      console.warn('flora band failed:', error);
      return;
    }
    band.pending = id;
    const sent = performance.now();
    bandJobs.grow(job, offscreen, (reply) => {
      if (this.answered(band, signature, canvas, reply)) note(pictureTimes, performance.now() - sent);
    });
  }

  /** Shows a band's new picture; false when the reply came for nothing shown. */
  private answered(band: FloraBand, signature: string, canvas: HTMLCanvasElement, reply: BandReply): boolean {
    const id = reply.id;
    if (band.pending !== id || !reply.ok || this.bands.get(band.index) !== band) {
      if (band.pending === id) band.pending = null;
      bandJobs.cancel(id);
      return false;
    }
    band.pending = null;
    this.layer.append(canvas);
    const previous = band.canvas;
    band.canvas = canvas;
    band.grownSig = signature;
    void canvas.offsetWidth;
    canvas.classList.add('grown');
    if (previous.classList.contains('grown')) {
      previous.classList.add('leaving');
      this.leaving.set(
        previous,
        setTimeout(() => this.removeCanvas(previous), BAND_LEAVE_MS),
      );
    } else {
      this.removeCanvas(previous);
    }
    this.schedule(BAND_SYNC_DELAY.edit);
    return true;
  }

  /** The bands and canvases of this layer, for the automation handle. */
  readout(): FloraBandReadout {
    const jobOf = (canvas: HTMLCanvasElement) => (canvas.dataset.job === undefined ? null : Number(canvas.dataset.job));
    return {
      shown: this.layer.style.display !== 'none',
      bands: [...this.bands.values()]
        .sort((a, b) => a.index - b.index)
        .map((band) => ({ index: band.index, job: jobOf(band.canvas), pending: band.pending, grown: band.grownSig !== null })),
      canvases: [...this.layer.querySelectorAll<HTMLCanvasElement>('canvas.cm-flora-band')].map((canvas) => ({
        job: jobOf(canvas),
        leaving: canvas.classList.contains('leaving'),
      })),
    };
  }
}

/** What one editor view's band layer shows. */
export interface FloraBandReadout {
  shown: boolean;
  /** The kept bands: the job of the canvas shown for each, the job in flight, whether a picture has grown. */
  bands: { index: number; job: number | null; pending: number | null; grown: boolean }[];
  /** The band canvases in the layer, in order. */
  canvases: { job: number | null; leaving: boolean }[];
}

/** The band layers of the window's editor views. */
export function floraBandReadout(): FloraBandReadout[] {
  return [...layers].map((layer) => layer.readout());
}

/** The latest bands' times from their sync to their picture shown, and the latest syncs' own times, ms, oldest first. */
export function floraBandTimes(): { pictures: number[]; syncs: number[] } {
  return { pictures: [...pictureTimes], syncs: [...syncTimes] };
}

/** Gives every editor view its layer of flower bands behind the text. */
export const floraBandExtension = ViewPlugin.fromClass(FloraBandLayer);
