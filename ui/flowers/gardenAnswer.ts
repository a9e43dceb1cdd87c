// What the garden worker answers: the mind map's stems and blooms planted,
// foliage grown around them, the picture as a PNG drawn on an offscreen
// canvas or as an SVG data URL. The last garden grown is kept, so the same
// garden asked for again (sharper, or as SVG) is drawn without growing it.
import type { FloraArt, FloraOptions } from './art';
import type { SceneContext } from './drawBuffer';
import { gardenOptions, gardenRasterScale, type GardenParts, type GardenReply, type GardenRequest } from './gardenProtocol';
import type { FloraScene } from './scene';

/** The part of an offscreen canvas a raster is drawn on. */
export interface GardenCanvas {
  getContext(kind: '2d', options: { willReadFrequently: boolean }): (SceneContext & Pick<CanvasRenderingContext2D, 'setTransform'>) | null;
  convertToBlob(options: { type: string }): Promise<Blob>;
}

/**
 * A garden is drawn on the CPU: tens of thousands of small filled paths took
 * WebKitGTK's accelerated canvas four to six times as long to paint (1.3–2.4 s
 * of a 200-node garden against 0.3 s), and a canvas that may be read often is
 * never accelerated.
 */
export const GARDEN_CONTEXT = { willReadFrequently: true } as const;

/** What the answers need of the engine and the worker's thread. */
export interface GardenHost {
  flora(options: FloraOptions): FloraArt;
  drawScene(ctx: SceneContext, scene: FloraScene): void;
  canvas(width: number, height: number): GardenCanvas;
  /** Lets the thread take its waiting messages (a cancel among them) before the work goes on. */
  pause(): Promise<void>;
}

/**
 * The worker's answers over `host`: one request in, its reply out; failures
 * become {url: null, error}. A request looks at `dropped` before it is grown,
 * and a raster again once grown and once drawn (after a pause for the
 * thread's messages); when it says so, it answers at once with no picture.
 */
export function createGardenAnswerer(host: GardenHost): (request: GardenRequest, dropped?: () => boolean) => Promise<GardenReply> {
  let kept: { key: string; art: FloraArt } | null = null;

  const grown = (request: GardenRequest): FloraArt => {
    const key = JSON.stringify([request.style, request.seed, request.plan]);
    if (kept?.key === key) return kept.art;
    kept?.art.dispose();
    kept = null;
    const art = host.flora(gardenOptions(request));
    kept = { key, art };
    return art;
  };

  const raster = async (art: FloraArt, request: GardenRequest, wanted: number, parts: GardenParts, dropped: () => boolean): Promise<Blob | null> => {
    const { width, height } = request.plan;
    const scale = gardenRasterScale(request.plan, wanted);
    const canvas = host.canvas(Math.max(1, Math.round(width * scale)), Math.max(1, Math.round(height * scale)));
    const ctx = canvas.getContext('2d', GARDEN_CONTEXT);
    if (!ctx) throw new Error('no 2d context');
    ctx.setTransform(scale, 0, 0, scale, 0, 0);
    await host.pause();
    if (dropped()) return null;
    let at = performance.now();
    // Lent, not copied out of the engine: drawing it calls no engine function.
    art.lendSceneAt(scale, (scene) => {
      parts.scene = performance.now() - at;
      at = performance.now();
      host.drawScene(ctx, scene);
      parts.draw = performance.now() - at;
    });
    await host.pause();
    if (dropped()) return null;
    at = performance.now();
    const png = await canvas.convertToBlob({ type: 'image/png' });
    parts.encode = performance.now() - at;
    return png;
  };

  return async (request, dropped = () => false) => {
    // Cancelled while it waited (behind another garden, or the engine's loading): not even grown.
    if (dropped()) return { id: request.id, url: null, dropped: true };
    try {
      const started = performance.now();
      const art = grown(request);
      const form = request.form ?? 'svg';
      if (form === 'svg') return { id: request.id, url: art.toDataURL() };
      const parts: GardenParts = { grow: performance.now() - started, scene: 0, draw: 0, encode: 0 };
      const png = await raster(art, request, form.raster, parts, dropped);
      return png ? { id: request.id, url: null, png, parts } : { id: request.id, url: null, dropped: true };
    } catch (error) {
      return { id: request.id, url: null, error: String(error) };
    }
  };
}
