// Page functions (run inside the browser, so each stands alone) and the
// bundle check, shared by the flower tests of Chromium and of the real program.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import type { FloraOptions } from '../../ui/flowers/art';
import type { GardenRequest } from '../../ui/flowers/gardenProtocol';

/** The scripts the start-up page loads: its entry module and everything it imports statically. */
export function startupChunks(dist: string): string[] {
  const html = readFileSync(path.join(dist, 'index.html'), 'utf8');
  const queue = [...html.matchAll(/<script[^>]*src="([^"]+)"|<link[^>]*rel="modulepreload"[^>]*href="([^"]+)"/g)].map(
    (m) => path.join(dist, m[1] ?? m[2]!),
  );
  const seen = new Set<string>();
  while (queue.length > 0) {
    const file = queue.pop()!;
    if (seen.has(file)) continue;
    seen.add(file);
    const text = readFileSync(file, 'utf8');
    for (const m of text.matchAll(/(?:^|[;}\s])import\s*(?:[\w*{}\s,$]+from\s*)?["'](\.\.?\/[^"']+\.js)["']/g))
      queue.push(path.join(path.dirname(file), m[1]!));
  }
  return [...seen];
}

/** In the page: the engine loaded on demand, one drawing's data URL hashed. */
export async function pageDataUrlSha(options: FloraOptions): Promise<string> {
  const flowers = await window.__quilloraApp!.loadFlowers();
  const art = flowers.flora(options);
  const url = art.toDataURL();
  art.dispose();
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(url));
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

/** In the page: the garden worker's data URL for the request, hashed. */
export async function pageGardenSha(request: Omit<GardenRequest, 'id'>): Promise<string> {
  const url = await window.__quilloraApp!.createGardenRenderer(request.style, request.seed)(request.plan);
  if (url === null) return 'no garden';
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(url));
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

/** How a garden's raster differs from its SVG, both drawn at the plan's size. */
export interface RasterAgainstSvg {
  pixels: number;
  /** Pixels with ink in the SVG's drawing. */
  inked: number;
  /** Pixels where a premultiplied channel differs by more than 64 of 255. */
  differing: number;
  /** The mean premultiplied difference over every channel of every pixel, 0–255. */
  mean: number;
}

/** In the page: the garden worker's raster of the request at one pixel a unit against its SVG, read back pixel by pixel. */
export async function pageGardenRasterAgainstSvg(request: Omit<GardenRequest, 'id'>): Promise<RasterAgainstSvg | string> {
  const render = window.__quilloraApp!.createGardenRenderer(request.style, request.seed);
  const raster = await render(request.plan, { raster: 1 });
  const svg = await render(request.plan, 'svg');
  if (!raster || !svg) return 'no garden';
  const { width, height } = request.plan;
  const pixelsOf = async (url: string): Promise<Uint8ClampedArray> => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const ctx = canvas.getContext('2d', { willReadFrequently: true })!;
    ctx.drawImage(image, 0, 0, width, height);
    return ctx.getImageData(0, 0, width, height).data;
  };
  const [a, b] = [await pixelsOf(raster), await pixelsOf(svg)];
  let inked = 0;
  let differing = 0;
  let total = 0;
  for (let k = 0; k < a.length; k += 4) {
    if (b[k + 3]! > 0) inked++;
    let worst = 0;
    for (let c = 0; c < 4; c++) {
      // Compared premultiplied: the colour of a nearly clear pixel hardly shows.
      const of = (p: Uint8ClampedArray) => (c === 3 ? p[k + 3]! : (p[k + c]! * p[k + 3]!) / 255);
      const d = Math.abs(of(a) - of(b));
      total += d;
      worst = Math.max(worst, d);
    }
    if (worst > 64) differing++;
  }
  return { pixels: width * height, inked, differing, mean: total / a.length };
}

/**
 * In the page: one finished band drawn by a band worker on a transferred
 * canvas, read back through the placeholder canvas; the count of pixels with
 * ink (0 until the worker's frame reaches the page).
 */
export async function bandCanvasInkedPixels(): Promise<number | string> {
  const state = window as unknown as { bandCanvas?: HTMLCanvasElement; bandReply?: Promise<unknown> };
  if (!state.bandCanvas) {
    const canvas = document.createElement('canvas');
    document.body.append(canvas);
    const offscreen = canvas.transferControlToOffscreen();
    const worker = window.__quilloraApp!.startBandWorker();
    state.bandReply = new Promise((resolve) => (worker.onmessage = (e: MessageEvent) => resolve(e.data)));
    const job = { id: 7, width: 240, height: 160, scale: 1, seed: 3, style: 'tovrel', text: [], keep: [], density: 0.9, bloomSize: 40, growMs: 0 };
    worker.postMessage({ type: 'grow', job, canvas: offscreen }, [offscreen]);
    state.bandCanvas = canvas;
  }
  const reply = (await state.bandReply) as { ok: boolean; error?: string };
  if (!reply.ok) return `band failed: ${reply.error}`;
  const copy = document.createElement('canvas');
  copy.width = 240;
  copy.height = 160;
  const ctx = copy.getContext('2d')!;
  ctx.drawImage(state.bandCanvas, 0, 0);
  const pixels = ctx.getImageData(0, 0, 240, 160).data;
  let inked = 0;
  for (let k = 3; k < pixels.length; k += 4) if (pixels[k]! > 0) inked++;
  return inked;
}

/**
 * In the page: drawings that use the caller's own functions. A garden carved
 * by a mask's test, the same carve made of the engine's shapes and the whole
 * garden (SVG hashes); a material whose paint stamps each part magenta or
 * cyan by the part's generator (data URL hashes, and the stamped pixels of
 * the drawing on a canvas); and the messages of a test and a paint that throw.
 */
export async function pageLentDrawings(): Promise<{
  masked: string;
  maskedAgain: string;
  shapes: string;
  whole: string;
  stamped: string;
  stampedAgain: string;
  stampedPixels: number;
  failures: string[];
}> {
  const flowers = await window.__quilloraApp!.loadFlowers();
  const sha = async (text: string) => {
    const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
    return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
  };
  const carved = (x: number, y: number) => {
    const dx = (x - 100) / 45;
    const dy = (y - 70) / 40;
    return x >= 0 && x <= 200 && y >= 0 && y <= 140 && !(dx * dx + dy * dy <= 1);
  };
  const garden = (region: ReturnType<typeof flowers.rect>) => {
    const art = flowers.flora({ width: 200, height: 140, seed: 4, bloomSize: 24, region });
    try {
      return sha(art.toSVG());
    } finally {
      art.dispose();
    }
  };
  const stamp = {
    name: 'stamp',
    korean: '',
    surface: 'transparent',
    paint: (part: { outline: [number, number][] }, context: { rng: { chance(p: number): boolean } }) => [
      { op: 'fill', subs: [{ pts: part.outline, closed: true, smooth: false }], paint: context.rng.chance(0.5) ? '#ff00ff' : '#00ffff' },
    ],
  };
  const planted = {
    width: 120,
    height: 140,
    seed: 3,
    flowers: ['daisy'],
    plant: { stems: [{ line: [[60, 130], [60, 62]], widths: [2, 1] }], blooms: [{ at: [60, 60], radius: 30, facing: -1.2 }] },
  };
  const stamped = () => {
    const art = flowers.flora({ ...planted, material: stamp });
    try {
      return { url: art.toDataURL(), art };
    } finally {
      // The scene stays readable after the engine's copy is freed.
      art.dispose();
    }
  };
  const first = stamped();
  const canvas = document.createElement('canvas');
  canvas.width = 120;
  canvas.height = 140;
  const ctx = canvas.getContext('2d')!;
  first.art.draw(ctx);
  const pixels = ctx.getImageData(0, 0, 120, 140).data;
  let stampedPixels = 0;
  for (let k = 0; k < pixels.length; k += 4)
    if (pixels[k + 1] === (pixels[k] === 255 ? 0 : 255) && pixels[k + 2] === 255 && pixels[k + 3] === 255) stampedPixels++;
  const failures: string[] = [];
  const failing: (() => unknown)[] = [
    () => flowers.flora({ width: 200, height: 140, region: flowers.mask([0, 0, 200, 140], () => { throw new Error('no map here'); }) }),
    () => flowers.flora({ ...planted, material: { ...stamp, paint: () => { throw new Error('out of ink'); } } }),
  ];
  for (const draw of failing)
    try {
      draw();
      failures.push('drawn');
    } catch (error) {
      failures.push(error instanceof Error ? error.message : String(error));
    }
  return {
    masked: await garden(flowers.mask([0, 0, 200, 140], carved)),
    maskedAgain: await garden(flowers.mask([0, 0, 200, 140], carved)),
    shapes: await garden(flowers.subtract(flowers.rect(0, 0, 200, 140), [flowers.ellipse(100, 70, 45, 40)])),
    whole: await garden(flowers.rect(0, 0, 200, 140)),
    stamped: await sha(first.url),
    stampedAgain: await sha(stamped().url),
    stampedPixels,
    failures,
  };
}
