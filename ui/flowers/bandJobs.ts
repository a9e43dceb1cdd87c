// The text-band worker's jobs: each grows a panel of flowers around one
// band's text and animates its growth on the band's transferred canvas. One
// loop paints every growing job at most about 30 times a second. A picture
// job draws a finished garden whole and hands it back (the margin strips).
import type { FloraArt, FloraOptions } from './art';
import type { SceneContext } from './drawBuffer';
import { mergeTextLines, type Rect } from './mergeTextLines';
import type { Seed } from './random';
import type { FloraScene } from './scene';

export interface BandJob {
  id: number;
  width: number;
  height: number;
  scale: number;
  seed: Seed;
  style: string;
  text: Rect[];
  keep: Rect[];
  density?: number;
  bloomSize?: number;
  growMs: number;
}

/** The context a band paints on: the scene's calls plus the band's own. */
export type BandContext = SceneContext & Pick<CanvasRenderingContext2D, 'setTransform' | 'clearRect'>;

export interface BandCanvas {
  width: number;
  height: number;
  getContext(kind: '2d', options: { willReadFrequently: boolean }): BandContext | null;
}

/**
 * A band is drawn on the CPU. WebKitGTK's accelerated canvas, drawn from this worker into a canvas of the page,
 * corrupted the web process's heap when bands were replaced while they grew, and the page crashed; a canvas that
 * may be read often is never accelerated.
 */
export const BAND_CONTEXT = { willReadFrequently: true } as const;

/**
 * A finished garden drawn whole and handed back as a picture (the editor's
 * margin strips at a new size): `options` grown, drawn at `scale` pixels a unit.
 */
export interface PictureJob {
  id: number;
  options: FloraOptions;
  scale: number;
}

/** The canvas a picture is drawn on, made by the worker. */
export interface PictureCanvas {
  getContext(kind: '2d', options: { willReadFrequently: boolean }): BandContext | null;
  transferToImageBitmap(): ImageBitmap;
}

export type BandRequest = { type: 'grow'; job: BandJob; canvas: BandCanvas } | { type: 'cancel'; id: number } | { type: 'picture'; job: PictureJob };

/** A picture job's answer carries its picture. */
export type BandReply = { id: number; ok: true; picture?: ImageBitmap } | { id: number; ok: false; error: string };

/** What the band worker needs from the engine and its thread. */
export interface BandHost {
  flora(options: FloraOptions): FloraArt;
  drawScene(ctx: SceneContext, scene: FloraScene): void;
  now(): number;
  /** The thread's animation frame, when it has one. */
  requestFrame?: (tick: (time: number) => void) => void;
  setTimer(tick: () => void, ms: number): void;
  /** A reply, its picture handed over with it. */
  post(reply: BandReply): void;
  /** A canvas of `width` × `height` pixels for a picture job. */
  pictureCanvas(width: number, height: number): PictureCanvas;
}

interface Running {
  art: FloraArt;
  ctx: BandContext;
  scale: number;
  width: number;
  height: number;
  start: number;
  growMs: number;
}

/** Ticks closer than this paint nothing. */
export const BAND_TICK_MS = 33;

function paint(host: BandHost, job: Running, p: number): void {
  const { ctx } = job;
  ctx.setTransform(job.scale, 0, 0, job.scale, 0, 0);
  ctx.clearRect(0, 0, job.width, job.height);
  host.drawScene(ctx, p >= 1 ? job.art.scene : job.art.frame(p));
}

/** The band worker's message handler over `host`; `jobs` is its table of growing jobs. */
export function createBandWorker(host: BandHost): { handle(request: BandRequest): void; jobs: ReadonlyMap<number, unknown> } {
  const jobs = new Map<number, Running>();
  let running = false;
  let lastPaint = -Infinity;

  const schedule = (): void => {
    if (host.requestFrame) host.requestFrame(tick);
    else host.setTimer(() => tick(host.now()), BAND_TICK_MS);
  };

  function tick(now: number): void {
    if (now - lastPaint >= BAND_TICK_MS) {
      lastPaint = now;
      for (const [id, job] of jobs) {
        const p = (now - job.start) / job.growMs;
        paint(host, job, p);
        if (p >= 1) {
          jobs.delete(id);
          job.art.dispose();
        }
      }
    }
    if (jobs.size > 0) schedule();
    else running = false;
  }

  const grow = (job: BandJob, canvas: BandCanvas): void => {
    const options: FloraOptions = {
      width: job.width,
      height: job.height,
      seed: job.seed,
      style: job.style,
      composition: 'panel',
      surface: 'transparent',
      exclude: [...mergeTextLines(job.text ?? []), ...(job.keep ?? [])],
      padding: 10,
    };
    if (job.density !== undefined) options.density = job.density;
    if (job.bloomSize !== undefined) options.bloomSize = job.bloomSize;
    const art = host.flora(options);
    try {
      canvas.width = Math.max(1, Math.round(job.width * job.scale));
      canvas.height = Math.max(1, Math.round(job.height * job.scale));
      const ctx = canvas.getContext('2d', BAND_CONTEXT);
      if (!ctx) throw new Error('no 2d context');
      const state: Running = { art, ctx, scale: job.scale, width: job.width, height: job.height, start: host.now(), growMs: job.growMs };
      // A newer drawing under a running job's id ends that job's animation.
      jobs.get(job.id)?.art.dispose();
      jobs.delete(job.id);
      if (!(job.growMs > 0)) {
        paint(host, state, 1);
        art.dispose();
        return;
      }
      paint(host, state, 0);
      jobs.set(job.id, state);
      if (!running) {
        running = true;
        schedule();
      }
    } catch (error) {
      art.dispose();
      throw error;
    }
  };

  const picture = ({ options, scale }: PictureJob): ImageBitmap => {
    const art = host.flora(options);
    try {
      const canvas = host.pictureCanvas(Math.max(1, Math.round(options.width * scale)), Math.max(1, Math.round(options.height * scale)));
      const ctx = canvas.getContext('2d', BAND_CONTEXT);
      if (!ctx) throw new Error('no 2d context');
      ctx.setTransform(scale, 0, 0, scale, 0, 0);
      host.drawScene(ctx, art.scene);
      return canvas.transferToImageBitmap();
    } finally {
      art.dispose();
    }
  };

  return {
    jobs,
    handle(request) {
      if (request.type === 'picture') {
        try {
          host.post({ id: request.job.id, ok: true, picture: picture(request.job) });
        } catch (error) {
          host.post({ id: request.job.id, ok: false, error: String(error) });
        }
        return;
      }
      if (request.type === 'cancel') {
        jobs.get(request.id)?.art.dispose();
        jobs.delete(request.id);
        return;
      }
      try {
        grow(request.job, request.canvas);
        host.post({ id: request.job.id, ok: true });
      } catch (error) {
        host.post({ id: request.job.id, ok: false, error: String(error) });
      }
    },
  };
}
