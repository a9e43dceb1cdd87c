// Flower bands inside the editor: the content is cut into 1000 px bands, and
// the text-band worker grows one picture per band near the viewport on a
// canvas of its own, behind the text. A band regrows when its text moves;
// the new picture fades in over the old one.
import { BlockType, ViewPlugin, type EditorView, type PluginValue, type ViewUpdate } from '@codemirror/view';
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
  bandGrowsNow,
  bandHeight,
  bandKeepOut,
  bandSignature,
  baseBandSignature,
  estimatedTextRects,
  wantedBands,
  type PlacedLine,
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
  /** Whether the picture shown grew around text partly estimated from the editor's height map. */
  estimated: boolean;
}

/** The editor's placeholder for lines it has not rendered. */
const UNRENDERED = 'cm-gap';

const layers = new Set<FloraBandLayer>();

/** One band as read in the editor's measure phase. */
interface BandReading {
  index: number;
  height: number;
  rects: Rect[];
  /** Whether part of the text is estimated: lines the editor has not drawn. */
  estimated: boolean;
  inView: boolean;
}

/** The layout a sync reads, all at once in the editor's measure phase. */
interface LayerReading {
  state: AppState;
  width: number;
  contentHeight: number;
  wanted: { first: number; last: number };
  /** The text column's inner left and right edges in layer space. */
  left: number;
  right: number;
  bands: BandReading[];
}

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
  private readonly unsubscribe: () => void;
  private destroyed = false;
  private syncStarted = 0;
  /** Reads the layout in the editor's measure phase and applies it in its write phase. */
  private readonly syncRequest: { key: unknown; read(): LayerReading | null; write(reading: LayerReading | null): void } = {
    key: this,
    read: () => {
      this.syncStarted = performance.now();
      return this.read();
    },
    write: (reading) => {
      if (this.destroyed) return;
      this.apply(reading);
      note(syncTimes, performance.now() - this.syncStarted);
    },
  };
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
    this.destroyed = true;
    clearTimeout(this.timer);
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

  /**
   * Only the last scheduling counts; the sync reads the layout in the
   * editor's next measure phase, where it is fresh, and never forces one.
   */
  private schedule(delay: number): void {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      if (!this.destroyed) this.view.requestMeasure(this.syncRequest);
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
   * The lines and block widgets between layer heights `from` and `to` as the
   * editor's height map places them, drawn or not.
   */
  private placedLines(from: number, to: number, scroller: DOMRect): PlacedLine[] {
    const view = this.view;
    const docTop = view.documentTop - scroller.top + view.scrollDOM.scrollTop;
    const doc = view.state.doc;
    const lines: PlacedLine[] = [];
    let block = view.lineBlockAtHeight(from - docTop);
    while (docTop + block.top < to) {
      if (docTop + block.bottom > from) {
        const text = Array.isArray(block.type) || block.type === BlockType.Text ? doc.sliceString(block.from, block.to) : null;
        lines.push({ top: docTop + block.top, height: block.height, text });
      }
      if (block.to >= doc.length) break;
      block = view.lineBlockAt(block.to + 1);
    }
    return lines;
  }

  /**
   * The text rectangles of each band from `first` to `last` in band space,
   * and whether part of a band's text is estimated. Where the editor shows
   * its placeholder for lines it has not drawn, the text is estimated from
   * where its height map places those lines (the placeholder itself is no
   * block of the text). Each child of the content is measured once,
   * whatever bands it spans.
   */
  private textOf(spans: { top: number; bottom: number }[], scroller: DOMRect, left: number, right: number): { rects: Rect[]; estimated: boolean }[] {
    const out = spans.map(() => ({ rects: [] as Rect[], estimated: false }));
    if (spans.length === 0) return out;
    const top = spans[0]!.top;
    const bottom = spans[spans.length - 1]!.bottom;
    const range = document.createRange();
    const place = (box: Rect) => {
      spans.forEach((span, k) => {
        if (box.y + box.height >= span.top && box.y <= span.bottom) out[k]!.rects.push({ ...box, y: box.y - span.top });
      });
    };
    for (const child of this.view.contentDOM.children) {
      const box = this.local(child.getBoundingClientRect(), scroller);
      if (box.y + box.height < top || box.y > bottom) continue;
      if (child.classList.contains(UNRENDERED)) {
        const from = Math.max(top, box.y);
        const to = Math.min(bottom, box.y + box.height);
        spans.forEach((span, k) => {
          if (to > span.top && from < span.bottom) out[k]!.estimated = true;
        });
        const lines = this.placedLines(from, to, scroller);
        for (const rect of estimatedTextRects(lines, left, right, this.view.defaultCharacterWidth)) place(rect);
        continue;
      }
      if (!child.classList.contains('cm-line')) {
        place(box);
        continue;
      }
      range.selectNodeContents(child);
      for (const row of range.getClientRects()) if (row.width >= 1 && row.height >= 1) place(this.local(row, scroller));
    }
    return out;
  }

  /** Reads what a sync needs of the layout; null while the bands are off. */
  private read(): LayerReading | null {
    const state = appStore.getState();
    if (!floraBandActive(state)) return null;
    const scroller = this.view.scrollDOM;
    const S = scroller.getBoundingClientRect();
    const width = scroller.clientWidth;
    const content = this.view.contentDOM;
    const contentHeight = content.offsetHeight;
    const { scrollTop, clientHeight } = scroller;
    const wanted = wantedBands(scrollTop, clientHeight, contentHeight);
    const column = this.local(content.getBoundingClientRect(), S);
    const padding = getComputedStyle(content);
    const left = column.x + parseFloat(padding.paddingLeft);
    const right = column.x + column.width - parseFloat(padding.paddingRight);
    const spans: { index: number; top: number; bottom: number; height: number }[] = [];
    for (let n = wanted.first; n <= wanted.last; n++) {
      const height = bandHeight(n, contentHeight);
      if (height > 0) spans.push({ index: n, top: n * BAND_HEIGHT, bottom: n * BAND_HEIGHT + height, height });
    }
    const texts = this.textOf(spans, S, left, right);
    const bands = spans.map((span, k) => ({
      index: span.index,
      height: span.height,
      ...texts[k]!,
      inView: span.top < scrollTop + clientHeight && span.bottom > scrollTop,
    }));
    return { state, width, contentHeight, wanted, left, right, bands };
  }

  /** Drops the bands that went out of reach and sends the jobs of those whose text moved. */
  private apply(reading: LayerReading | null): void {
    if (!reading) {
      this.dropAll();
      this.layer.style.display = 'none';
      return;
    }
    const { state, width, contentHeight: H, wanted, left, right } = reading;
    this.layer.style.display = '';
    this.layer.style.opacity = String(state.bgEffectOpacity / 100);
    this.layer.style.height = `${H}px`;
    for (const band of [...this.bands.values()]) if (bandDropped(band.index, wanted, H)) this.dropBand(band);

    const doc = floraDocName(state.filePath);
    const reach = state.bgFloraIntrude / 100;
    const base = baseBandSignature({ style: state.bgFloraStyle, amount: state.bgEffectAmount, scale: state.bgEffectScale, reach: state.bgFloraIntrude, width, doc });

    for (const lines of reading.bands) {
      const n = lines.index;
      const height = lines.height;
      const { text, core } = bandKeepOut(lines.rects, left, right, reach, height);
      const signature = bandSignature(base, height, text);
      let band = this.bands.get(n);
      if (!band) {
        const canvas = document.createElement('canvas');
        canvas.className = 'cm-flora-band';
        this.layer.append(canvas);
        band = { index: n, canvas, grownSig: null, pending: null, estimated: false };
        this.bands.set(n, band);
      }
      if (bandGrowsNow(band, signature, lines.estimated, lines.inView)) {
        this.grow(band, { signature, estimated: lines.estimated }, { width, height, text, keep: core, seed: `${doc}#band${n}` }, state);
      }
    }
  }

  private grow(
    band: FloraBand,
    picture: { signature: string; estimated: boolean },
    shape: Pick<BandJob, 'width' | 'height' | 'text' | 'keep' | 'seed'>,
    state: AppState,
  ): void {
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
      if (this.answered(band, picture, canvas, reply)) note(pictureTimes, performance.now() - sent);
    });
  }

  /** Shows a band's new picture; false when the reply came for nothing shown. */
  private answered(band: FloraBand, picture: { signature: string; estimated: boolean }, canvas: HTMLCanvasElement, reply: BandReply): boolean {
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
    band.grownSig = picture.signature;
    band.estimated = picture.estimated;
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
        .map((band) => ({ index: band.index, job: jobOf(band.canvas), pending: band.pending, grown: band.grownSig !== null, estimated: band.estimated })),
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
  /**
   * The kept bands: the job of the canvas shown for each, the job in flight,
   * whether a picture has grown, and whether it grew around text partly
   * estimated from the editor's height map.
   */
  bands: { index: number; job: number | null; pending: number | null; grown: boolean; estimated: boolean }[];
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
