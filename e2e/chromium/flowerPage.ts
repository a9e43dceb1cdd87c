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
