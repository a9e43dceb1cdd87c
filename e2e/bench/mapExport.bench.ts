// Benchmark (figures printed, nothing asserted about speed): the generated
// outline of 5,000 nodes saved as an image in Chromium and in the real
// program. The side map is too tall for twice its size, so its PNG is held to
// 16,384 px a side; the radial map is large both ways, so its PNG is held to
// 64 million pixels. Each PNG is decoded here and told blank or drawn; the
// files are left in build/bench-map/ to be looked at. Each export's steps, as
// the page timed them, show where its time goes. Run by `npm run bench:map`.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { CAPTURE_STEP } from '../../ui/mindmap/export/captureSteps';
import { pngInk } from '../app/png';
import { REPO_ROOT } from '../app/webdriver';
import { pageResult, startBenchApp } from './benchApp';
import { startHarness } from '../chromium/harness';
import { residentMegabytes } from './processMemory';

const NODES = 5000;
/** Where the images are left to be looked at. */
const OUT = path.join(REPO_ROOT, 'build', 'bench-map');
const outline = generateOutline(NODES);
const ALL_CASES = [
  { name: 'side map, SVG', direction: 'side', format: 'svg' },
  { name: 'side map, PNG (longest side held to 16,384 px)', direction: 'side', format: 'png' },
  { name: 'radial map, PNG (held to 64 million pixels)', direction: 'radial', format: 'png' },
] as const;
/** MAP_EXPORT_ONLY=radial (a direction) runs only that map's exports; MAP_EXPORT_REPEAT=3 runs each export that many times, each in a new page. */
const ONLY = process.env.MAP_EXPORT_ONLY;
const CASES = ALL_CASES.filter((c) => !ONLY || c.direction === ONLY);
const REPEAT = Math.max(1, Number(process.env.MAP_EXPORT_REPEAT) || 1);

interface Exported {
  ms: number;
  /** The capture's steps as the page timed them: name and milliseconds. */
  steps: Array<[string, number]>;
  /** The file, base64. */
  data: string;
  heap: number | null;
}

/** An expression that opens the map and resolves to its export as `format`, timed from the call. */
function exportExpression(direction: string, format: string): string {
  const text = `---\nmindmap-plugin: basic\nmindmap_type: ${direction}\n---\n\n${outline}`;
  return `(async (text, format) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const app = window.__quilloraApp;
    app.store.getState().importDoc(text);
    for (;;) {
      await frame();
      const v = document.querySelector('.mindmap-host .react-flow__viewport');
      if (v && v.style.transform !== '' && document.querySelector('.mindmap-host .rf-mind-node')) break;
    }
    await pause(1500);
    performance.clearMeasures();
    const t = performance.now();
    const blob = await app.mindmap.exportMindmapImage(format);
    const ms = performance.now() - t;
    const steps = performance.getEntriesByType('measure').filter((e) => e.name.startsWith(${JSON.stringify(CAPTURE_STEP)})).map((e) => [e.name.slice(${CAPTURE_STEP.length}), e.duration]);
    const data = await new Promise((r) => { const f = new FileReader(); f.onload = () => r(String(f.result).split(',')[1]); f.readAsDataURL(blob); });
    return { ms, steps, data, heap: performance.memory ? performance.memory.usedJSHeapSize / 1048576 : null };
  })(${JSON.stringify(text)}, ${JSON.stringify(format)})`;
}

/** Runs `work` while sampling the resident memory of the processes matching `word`; the largest sample in MB. */
async function withPeakMemory<T>(word: string, work: () => Promise<T>): Promise<[T, number]> {
  let peak = 0;
  const sample = () => (peak = Math.max(peak, residentMegabytes(word)[0] ?? 0));
  const timer = setInterval(sample, 200);
  try {
    const result = await work();
    sample();
    return [result, peak];
  } finally {
    clearInterval(timer);
  }
}

function describeExport(where: string, name: string, format: string, result: Exported, peak: number, file: string): string {
  const bytes = Buffer.from(result.data, 'base64');
  mkdirSync(OUT, { recursive: true });
  writeFileSync(path.join(OUT, `${file}.${format}`), bytes);
  const lines = [`${where}, ${NODES} nodes, ${name}: ${(result.ms / 1000).toFixed(1)} s, ${(bytes.length / 1048576).toFixed(1)} MB`];
  lines.push(`  steps: ${result.steps.map(([step, ms]) => `${step} ${(ms / 1000).toFixed(2)} s`).join(', ')}`);
  if (format === 'png') {
    const ink = pngInk(bytes);
    // A map of thousands of nodes inks far more than one pixel in ten thousand; fewer is an empty canvas with a stray mark.
    const blank = ink.inked * 10_000 < ink.width * ink.height;
    lines.push(
      `  ${ink.width} × ${ink.height} px (${((ink.width * ink.height) / 1e6).toFixed(1)} Mpx), ` +
        `${blank ? 'BLANK' : 'drawn'}: ${ink.inked} pixels off the background, luminance variance ${ink.variance.toFixed(0)}`,
    );
  }
  lines.push(`  peak web process resident ${peak.toFixed(0)} MB${result.heap === null ? '' : `; JS heap after ${result.heap.toFixed(0)} MB`}`);
  return lines.join('\n');
}

it('Chromium', async () => {
  const harness = await startHarness();
  try {
    for (const c of CASES.flatMap((c) => Array<typeof c>(REPEAT).fill(c))) {
      const app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
      await app.page.setViewportSize({ width: 1400, height: 900 });
      await app.page.waitForFunction(() => window.__quilloraApp !== undefined);
      const [result, peak] = await withPeakMemory('--type=renderer', () => app.page.evaluate(exportExpression(c.direction, c.format)) as Promise<Exported>);
      console.log(describeExport('Chromium', c.name, c.format, result, peak, `export-chromium-${c.direction}`));
      await app.page.close();
    }
  } finally {
    await harness.close();
  }
}, 3_600_000);

it('the real program (WebKitGTK)', async () => {
  for (const c of CASES.flatMap((c) => Array<typeof c>(REPEAT).fill(c))) {
    const app = await startBenchApp();
    try {
      await app.post('/window/rect', { width: 1400, height: 900 });
      await app.post('/timeouts', { script: 3_600_000 });
      const [result, peak] = await withPeakMemory('WebKitWebProcess', () => pageResult<Exported>(app, exportExpression(c.direction, c.format)));
      console.log(describeExport('the real program (WebKitGTK)', c.name, c.format, result, peak, `export-webkitgtk-${c.direction}`));
    } finally {
      await app.close();
    }
  }
}, 3_600_000);
