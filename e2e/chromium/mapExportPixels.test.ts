// The map's PNG, made from a copy that carries the page's rules once, is the
// picture the copy with every element's computed style written out gives:
// compared pixel by pixel on the starter document and on a document of every
// kind of node content, in light and dark, in several map looks. The old copy
// fixes each box to its computed size, so an edge or a glyph may land half a
// map unit (one pixel) away: such anti-aliasing is let through while rare and
// scattered; a colour, a mark or a line that differs is not.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it } from 'vitest';
import { bundleForPage, openDocument, RESULTS_DIR, type App } from './harness';
import { usePageSession } from './fileSession';
import { readStarter, showAsMap } from './mapPage';

const REFERENCE = fileURLToPath(new URL('./computedStyleCapture.ts', import.meta.url));
const HOST = '.mindmap-host:not([data-earlier])';
/** A channel off by more than this is a difference; less is rounding in the drawing. */
const FAINT = 8;
/** A channel off by more than this is a different colour, not a shade of anti-aliasing. */
const STRONG = 64;
/** At most this share of the pixels may differ faintly: edges and glyphs snapped half a map unit apart. */
const FAINT_SHARE = 1 / 2000;
/** A larger group of lost pixels is a mark (a tick, a glyph, a rule) that is missing or moved. */
const LOST_GROUP = 4;

const session = usePageSession();
let reference: string;
let starter: string;

beforeAll(async () => {
  reference = await bundleForPage(REFERENCE, 'ComputedStyleCapture');
  starter = await readStarter(session.harness);
});

/** Every kind of node content: headings, lists, tasks in each state, highlights, code, a table, an image and a diagram. */
function richDocument(imageUrl: string): string {
  return [
    '# Garden plan',
    '',
    '## Words',
    '',
    '### A third-level heading',
    '',
    '- **Bold**, *italic*, ~~struck~~ and ==highlighted== words',
    '- `inline code` and a [link](https://example.com)',
    '- A long topic that wraps over more than one line, since it goes on about the beds, the paths, the pond and the shed at the back',
    '  1. A numbered item',
    '  2. Another',
    '',
    '## Tasks',
    '',
    '- [ ] Open',
    '- [x] Done',
    '- [-] Cancelled',
    '- [/] Doing',
    '- [?] Review',
    '- [!] Important',
    '',
    '## Blocks',
    '',
    'Beds and their sizes:',
    '',
    '| Bed | Size |',
    '| --- | ---- |',
    '| Herbs | 2 m |',
    '| Roses | 3 m |',
    '| Beans | 4 m |',
    '',
    '```js',
    'const beds = ["herbs", "roses"];',
    '```',
    '',
    `![A bed](${imageUrl})`,
    '',
    '```mermaid',
    'graph LR',
    '  A[Sow] --> B[Pick]',
    '```',
    '',
  ].join('\n');
}

/** Topics of inline text only, short and long, some formatted: a radial map of it is captured from its records. */
const LONG_TOPICS = [
  '# Spring jobs',
  '',
  '## Beds',
  '',
  '- Dig over the vegetable beds once the ground has dried out and can be walked on without sticking to the boots',
  '- **Mulch** the roses',
  '- Sow *early peas* under fleece, then the broad beans a fortnight later if the nights stay mild enough',
  '',
  '## Paths',
  '',
  '- Edge the lawn',
  '- Relay the slabs by the shed where the roots of the old plum tree have lifted them up at one corner',
  '  - Borrow a `wacker plate`',
  '',
].join('\n');

interface Comparison {
  sizes: [number, number, number, number];
  /** The share of pixels with a channel off by more than FAINT. */
  faintShare: number;
  /** The largest group of touching pixels off by more than STRONG with no match within one pixel. */
  lostGroup: number;
  images: [string, string, string];
}

/** Both PNGs of the map on show, and how far their pixels differ. */
function compareCaptures(a: App): Promise<Comparison> {
  return a.page.evaluate(async ([host, faintLimit, strong]) => {
    const { mindmap } = window.__quilloraApp!;
    const svg = new DOMParser().parseFromString(await (await mindmap.exportMindmapImage('svg'))!.text(), 'image/svg+xml');
    const copy = svg.querySelector<HTMLElement>('.react-flow__viewport')!;
    const [, x, y] = /translate\(([-\d.e]+)px, *([-\d.e]+)px\)/.exec(copy.style.transform)!.map(Number);
    const area = { x: -x!, y: -y!, width: Number(svg.documentElement.getAttribute('width')), height: Number(svg.documentElement.getAttribute('height')) };
    const viewport = document.querySelector<HTMLElement>(`${host} .react-flow__viewport`)!;
    const background = getComputedStyle(viewport.closest('.rf-host')!).backgroundColor;
    const fresh = (await mindmap.exportMindmapImage('png'))!;
    const { computedStylePng } = (window as unknown as { ComputedStyleCapture: typeof import('./computedStyleCapture') }).ComputedStyleCapture;
    const old = await computedStylePng(viewport, area, background, 2);
    const pixels = async (blob: Blob) => {
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d')!;
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [p, q] = [await pixels(fresh), await pixels(old)];
    // Faint differences (a channel off by more than FAINT) are anti-aliasing where an edge or a glyph falls half a
    // map unit apart; they must stay rare. Strong ones (more than STRONG) with no pixel of that colour within one
    // pixel in the other picture are marks that went missing or moved; snapping leaves them single, never in a group.
    const unmatched = (a: ImageData, b: ImageData, at: number): boolean => {
      const [x, y] = [(at / 4) % a.width, Math.floor(at / 4 / a.width)];
      for (let dy = -1; dy <= 1; dy++) {
        for (let dx = -1; dx <= 1; dx++) {
          const [u, v] = [x + dx, y + dy];
          if (u < 0 || v < 0 || u >= b.width || v >= b.height) continue;
          const j = (v * b.width + u) * 4;
          let close = true;
          for (let c = 0; c < 4 && close; c++) close = Math.abs(a.data[at + c]! - b.data[j + c]!) <= strong;
          if (close) return false;
        }
      }
      return true;
    };
    let faint = 0;
    const lost = new Uint8Array(q.width * q.height);
    // Where they differ, in red (lost marks) and orange (faint) over a faded copy of the old picture.
    const marked = new ImageData(q.width, q.height);
    if (p.width === q.width && p.height === q.height) {
      for (let i = 0; i < p.data.length; i += 4) {
        let worst = 0;
        for (let c = 0; c < 4; c++) worst = Math.max(worst, Math.abs(p.data[i + c]! - q.data[i + c]!));
        if (worst > faintLimit) faint++;
        if (worst > strong && (unmatched(p, q, i) || unmatched(q, p, i))) lost[i / 4] = 1;
        const shade = 200 + (q.data[i]! >> 2);
        marked.data.set(lost[i / 4] ? [255, 0, 0, 255] : worst > faintLimit ? [255, 160, 0, 255] : [shade, shade, shade, 255], i);
      }
    }
    // The largest group of touching lost pixels.
    let group = 0;
    const seen = new Uint8Array(lost.length);
    for (let start = 0; start < lost.length; start++) {
      if (!lost[start] || seen[start]) continue;
      let size = 0;
      const stack = [start];
      seen[start] = 1;
      while (stack.length > 0) {
        const at = stack.pop()!;
        size++;
        const [x, y] = [at % q.width, Math.floor(at / q.width)];
        for (let dy = -1; dy <= 1; dy++) {
          for (let dx = -1; dx <= 1; dx++) {
            const [u, v] = [x + dx, y + dy];
            const next = v * q.width + u;
            if (u >= 0 && v >= 0 && u < q.width && v < q.height && lost[next] && !seen[next]) {
              seen[next] = 1;
              stack.push(next);
            }
          }
        }
      }
      group = Math.max(group, size);
    }
    const markedCanvas = new OffscreenCanvas(q.width, q.height);
    markedCanvas.getContext('2d')!.putImageData(marked, 0, 0);
    const diff = await markedCanvas.convertToBlob({ type: 'image/png' });
    const base64 = async (blob: Blob) => {
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    };
    return { sizes: [p.width, p.height, q.width, q.height], faintShare: faint / (q.width * q.height), lostGroup: group, images: [await base64(fresh), await base64(old), await base64(diff)] } as Comparison;
  }, [HOST, FAINT, STRONG] as const);
}

/** Waits until the map's diagrams are drawn and its images loaded. */
async function settled(a: App): Promise<void> {
  await a.page.waitForFunction((host) => {
    const root = document.querySelector(host)!;
    const diagramsDrawn = [...root.querySelectorAll('.ql-mermaid')].every((d) => d.querySelector('svg .flowchart-link'));
    const imagesLoaded = [...root.querySelectorAll('img')].every((img) => img.complete && img.naturalWidth > 0);
    return diagramsDrawn && imagesLoaded;
  }, HOST, { timeout: 20_000 });
}

const CASES = [
  { name: 'the starter document, side map, light', doc: 'starter', direction: 'side', dark: false },
  { name: 'the rich document, side map, light', doc: 'rich', direction: 'side', dark: false },
  { name: 'the rich document, side map, dark', doc: 'rich', direction: 'side', dark: true },
  { name: 'the rich document, top-down with solid fills, dark', doc: 'rich', direction: 'down', dark: true, fill: 'solid' },
  { name: 'the rich document, radial, light', doc: 'rich', direction: 'radial', dark: false },
  { name: 'long topics, radial, dark', doc: 'long', direction: 'radial', dark: true },
  { name: 'the rich document, fishbone, light', doc: 'rich', direction: 'fishbone', dark: false },
  // The map's other directions and line shapes, each edge drawn from the nodes' connection points.
  { name: 'the rich document, right, stepped branches, light', doc: 'rich', direction: 'right', dark: false, edge: 'step' },
  { name: 'the starter document, left, straight branches, dark', doc: 'starter', direction: 'left', dark: true, edge: 'straight' },
  { name: 'the starter document, top-down with curved connectors, light', doc: 'starter', direction: 'down', dark: false, connector: 'curve' },
] as const;

describe('the map image from a copy carrying the page rules', () => {
  it.each(CASES)('is the per-element computed-style picture: $name', async (row) => {
    const app = await openDocument(session.harness, '# Empty\n', 720);
    session.app = app;
    const origin = new URL(app.page.url()).origin;
    const text = row.doc === 'starter' ? starter : row.doc === 'long' ? LONG_TOPICS : richDocument(`${origin}/favicon.svg`);
    await app.page.evaluate(
      ([dark, fill, edge, connector]) => {
        const s = window.__quilloraApp!.store.getState();
        s.setEditorThemeMode(dark ? 'dark' : 'light');
        if (fill) s.setStructuredNodeFill(fill as never);
        if (edge) s.setMindEdgeShape(edge as never);
        if (connector) s.setStructuredEdgeShape(connector as never);
      },
      [row.dark, 'fill' in row ? row.fill : null, 'edge' in row ? row.edge : null, 'connector' in row ? row.connector : null] as const,
    );
    await showAsMap(app, row.direction, text);
    await settled(app);
    await app.page.addScriptTag({ content: reference });
    const result = await compareCaptures(app);
    if (result.faintShare > 0 || result.sizes[0] !== result.sizes[2] || result.sizes[1] !== result.sizes[3]) {
      const dir = path.join(RESULTS_DIR, 'map-export-pixels');
      mkdirSync(dir, { recursive: true });
      const stem = row.name.replace(/[^a-z]+/gi, '-');
      writeFileSync(path.join(dir, `${stem}-rules.png`), Buffer.from(result.images[0], 'base64'));
      writeFileSync(path.join(dir, `${stem}-computed.png`), Buffer.from(result.images[1], 'base64'));
      writeFileSync(path.join(dir, `${stem}-diff.png`), Buffer.from(result.images[2], 'base64'));
    }
    expect(result.sizes.slice(0, 2)).toEqual(result.sizes.slice(2));
    expect(result.faintShare).toBeLessThanOrEqual(FAINT_SHARE);
    expect(result.lostGroup).toBeLessThanOrEqual(LOST_GROUP);
  });
});
