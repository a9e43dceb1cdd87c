// Benchmark (figures printed, nothing asserted): the memory of the real
// program, every process of it (the program, WebKit's web and network
// processes), resident (RSS) and proportional (PSS: a page shared by several
// processes counted once, in shares), on the starter document, with the
// generated outline of 5,000 nodes shown in split view, and with the
// 50,000-node outline, each in a fresh program. For each, what the page holds
// (elements, drawn map nodes, canvases, the page thread's document engine's
// WebAssembly memory) and the resident memory of the program and of the web
// process by the kind of their mappings. Run by `npm run bench:memory`;
// BENCH_MEMORY_NODES sets the sizes ("5000" for one), BENCH_MEMORY_ENV adds
// environment to the program ("A=1,B=2") for comparing WebKit's switches
// (WEBKIT_SKIA_ENABLE_CPU_RENDERING=0 paints through the graphics library, as
// the program did before it chose the processor), BENCH_MEMORY_DUMP names a
// folder for the web process's memory maps.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { TEST_BINARY } from '../app/webdriver';
import { pageResult, startBenchApp } from './benchApp';
import { asMapFile } from './mapTimings';
import { mappingBreakdown, memoryOfTree, processesBelow, type ProcessMemory } from './processMemory';

const SIZES = (process.env.BENCH_MEMORY_NODES ?? '5000,50000').split(',').filter(Boolean).map(Number);
const EXTRA_ENV = Object.fromEntries(
  (process.env.BENCH_MEMORY_ENV ?? '')
    .split(',')
    .filter(Boolean)
    .map((pair) => [pair.slice(0, pair.indexOf('=')), pair.slice(pair.indexOf('=') + 1)]),
);
// Time for the page to finish its work and the collector to run before a reading.
const SETTLE_MS = 10_000;

interface PageMemory {
  elements: number;
  mapNodes: number;
  editorLines: number;
  /** Elements of the map by the style that may give them a layer of their own (3D transform, will-change, filter, opacity below 1, animation). */
  layered: Record<string, number>;
  /** The pixels of every canvas, MB at 4 bytes a pixel. */
  canvasMb: number;
  /** The characters of image data URLs (gardens, band pictures), MB. */
  imageUrlMb: number;
  /** The page thread's document engine's WebAssembly memory, MB (null where the page does not tell). */
  engineMb: number | null;
}

/** Opens `text` in split view (empty for the starter document), waits for it to settle and reads the page. */
function pageExpression(text: string | null): string {
  return `(async (text, settle) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const app = window.__quilloraApp;
    if (text !== null) {
      app.store.getState().importDoc(text);
      app.store.getState().setSplitView(true);
      const t0 = performance.now();
      while (!document.querySelector('.mindmap-host .rf-mind-node') || !document.querySelector('.cm-line')) {
        await frame();
        if (performance.now() - t0 > 300000) throw new Error('the map did not show within five minutes');
      }
    }
    await pause(settle);
    const all = document.getElementsByTagName('*');
    const map = document.querySelector('.mindmap-host');
    const layered = {};
    if (map) {
      for (const el of map.getElementsByTagName('*')) {
        const s = getComputedStyle(el);
        const reasons = [];
        if (s.transform.startsWith('matrix3d')) reasons.push('3d transform');
        if (s.willChange !== 'auto') reasons.push('will-change ' + s.willChange);
        if (s.filter !== 'none') reasons.push('filter');
        if (s.backdropFilter && s.backdropFilter !== 'none') reasons.push('backdrop-filter');
        if (Number(s.opacity) < 1) reasons.push('opacity');
        if (s.animationName && s.animationName !== 'none') reasons.push('animation');
        if (s.mixBlendMode && s.mixBlendMode !== 'normal') reasons.push('blend');
        for (const r of reasons) layered[r] = (layered[r] || 0) + 1;
      }
    }
    let canvasPixels = 0;
    for (const c of document.querySelectorAll('canvas')) canvasPixels += c.width * c.height;
    let imageChars = 0;
    for (const img of document.querySelectorAll('img, image')) {
      const src = img.getAttribute('src') || img.getAttribute('href') || '';
      if (src.startsWith('data:')) imageChars += src.length;
    }
    const engine = app.memory ? app.memory.engineBytes() / 1048576 : null;
    return {
      elements: all.length,
      mapNodes: document.querySelectorAll('.mindmap-host .rf-mind-node').length,
      editorLines: document.querySelectorAll('.cm-line').length,
      layered,
      canvasMb: (canvasPixels * 4) / 1048576,
      imageUrlMb: imageChars / 1048576,
      engineMb: engine,
    };
  })(${JSON.stringify(text)}, ${SETTLE_MS})`;
}

const mb = (v: number | null) => (v === null ? '—' : `${v.toFixed(0)} MB`);

/** The kinds of mapping of `breakdown` from 1 MB up, as a list. */
function kinds(breakdown: [string, number][]): string {
  return `${breakdown
    .filter(([, size]) => size >= 1)
    .map(([kind, size]) => `${kind} ${size.toFixed(0)}`)
    .join(', ')} (MB)`;
}

function describe(title: string, processes: ProcessMemory[], page: PageMemory): string {
  const rss = processes.reduce((sum, p) => sum + p.rss, 0);
  const pss = processes.every((p) => p.pss !== null) ? processes.reduce((sum, p) => sum + p.pss!, 0) : null;
  const lines = [`${title}: all processes resident ${mb(rss)}, proportional ${mb(pss)}`];
  for (const p of processes) lines.push(`  ${p.name.padEnd(16)} resident ${mb(p.rss).padStart(7)}, proportional ${mb(p.pss).padStart(7)}`);
  lines.push(
    `  page: ${page.elements} elements, ${page.mapNodes} map nodes drawn, ${page.editorLines} editor lines, map elements that may have layers of their own: ${JSON.stringify(page.layered)},` +
      ` canvases ${page.canvasMb.toFixed(1)} MB, image URLs ${page.imageUrlMb.toFixed(1)} MB, engine WebAssembly memory ${page.engineMb === null ? '—' : `${page.engineMb.toFixed(0)} MB`}`,
  );
  for (const p of processes) if (p.name.startsWith('WebKitWebProces') || p === processes[0]) lines.push(`  ${p.name} by mapping: ${kinds(mappingBreakdown(p.pid))}`);
  return lines.join('\n');
}

/** Opens `text` (the starter document for null) in a fresh program and prints its memory, the largest total seen meanwhile too. */
async function measure(title: string, text: string | null): Promise<void> {
  const app = await startBenchApp({ env: EXTRA_ENV });
  try {
    await app.post('/window/rect', { width: 1400, height: 900 });
    await app.post('/timeouts', { script: 900_000 });
    // The program is the one process below the driver whose command line names it.
    const program = processesBelow(path.basename(TEST_BINARY))[0];
    if (!program) throw new Error('the program process was not found');
    let peak = 0;
    const sample = () => (peak = Math.max(peak, memoryOfTree(program).reduce((sum, p) => sum + p.rss, 0)));
    const sampler = setInterval(sample, 250);
    let page: PageMemory;
    try {
      page = await pageResult<PageMemory>(app, pageExpression(text));
    } finally {
      clearInterval(sampler);
    }
    const processes = memoryOfTree(program);
    const web = processes.find((p) => p.name.startsWith('WebKitWebProces'));
    console.log(describe(`${title} (the most while opening: ${mb(Math.max(peak, sample()))})`, processes, page));
    if (web && process.env.BENCH_MEMORY_DUMP) {
      mkdirSync(process.env.BENCH_MEMORY_DUMP, { recursive: true });
      // The kernel reports a size of 0 for the file, so it is read, not copied.
      writeFileSync(path.join(process.env.BENCH_MEMORY_DUMP, `web-${title.split(' ')[1]}.smaps`), readFileSync(`/proc/${web.pid}/smaps`));
    }
  } finally {
    await app.close();
  }
}

it('the real program (WebKitGTK)', async () => {
  if (Object.keys(EXTRA_ENV).length > 0) console.log(`program environment: ${process.env.BENCH_MEMORY_ENV}`);
  await measure('the starter document', null);
  for (const nodes of SIZES) await measure(`the ${nodes.toLocaleString('en')}-node outline in split view`, asMapFile(generateOutline(nodes)));
}, 1_800_000);
