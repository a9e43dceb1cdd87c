// The map saved as an image in the real program: the save dialog's answer
// scripted, the file written by the host, the PNG decoded here and checked
// for its size and for being drawn, the SVG for its size and content.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { pngInk } from './png';
import { RESULTS_DIR, startApp, type Session } from './webdriver';
import { waitFor } from './x11';

const MAX_SIDE = 16_384;
const MAX_PIXELS = 64_000_000;

let work: string;
let dialogs: string;

beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-map-export-'));
  dialogs = path.join(work, 'dialogs');
  mkdirSync(dialogs);
  mkdirSync(RESULTS_DIR, { recursive: true });
});
afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));

const STARTER = ['---', 'mindmap-plugin: basic', '---', '', '# Garden', '', '## Beds', '', '- [ ] Carrots **early**', '- Beans', '', '## Tools', '', '- Spade', ''].join('\n');
const LARGE = ['---', 'mindmap-plugin: basic', '---', '', generateOutline(2000)].join('\n');

/** The export area W × H of the map as drawn now: the nodes' box plus 60 on each side, and how many nodes the map has. */
function exportArea(app: Session): Promise<{ width: number; height: number }> {
  return app.executeAsync(
    `const done = arguments[0];
     let [left, top, right, bottom] = [Infinity, Infinity, -Infinity, -Infinity];
     for (const node of document.querySelectorAll('.mindmap-host .react-flow__node')) {
       const [, x, y] = /translate\\(([-\\d.]+)px, *([-\\d.]+)px\\)/.exec(node.style.transform).map(Number);
       left = Math.min(left, x); top = Math.min(top, y);
       right = Math.max(right, x + node.offsetWidth); bottom = Math.max(bottom, y + node.offsetHeight);
     }
     done({ width: Math.ceil(right - left + 120), height: Math.ceil(bottom - top + 120) });`,
  );
}

/** Saves the map as `format` through the scripted save dialog to `target`; the page's answer. */
async function save(app: Session, format: 'png' | 'svg', target: string): Promise<unknown> {
  writeFileSync(path.join(dialogs, 'answers.json'), JSON.stringify([target]));
  return app.executeAsync(
    `const [format, done] = arguments;
     const started = performance.now();
     window.__quilloraApp.mindmap.saveMindmapImage(format).then(
       (saved) => { console.log(format + ' saved in ' + Math.round(performance.now() - started) + ' ms'); done(saved); },
       (e) => done('rejected: ' + e),
     );`,
    [format],
  );
}

describe.each([
  { name: 'the starter map', text: STARTER, nodes: 6 },
  { name: 'a map of 2,000 nodes', text: LARGE, nodes: 2000 },
])('$name saved from the real program', ({ name, text, nodes }) => {
  let app: Session;
  let area: { width: number; height: number };
  const stem = nodes === 6 ? 'starter' : 'large';

  beforeAll(async () => {
    const file = path.join(work, `${stem}.md`);
    writeFileSync(file, text);
    app = await startApp({ args: [file], env: { QUILLORA_TEST_DIALOGS: dialogs } });
    await app.post('/window/rect', { width: 1200, height: 800 });
    // A large map's capture takes longer than the driver's default half minute.
    await app.post('/timeouts', { script: 600_000 });
    await waitFor(
      () =>
        app.executeAsync<boolean>(
          `const done = arguments[0];
           const viewport = document.querySelector('.mindmap-host .react-flow__viewport');
           done(!!viewport && viewport.style.transform !== '' && !!document.querySelector('.mindmap-host .rf-mind-node'));`,
        ),
      60_000,
      `${name} on screen`,
    );
    // Once the first layout with the drawn sizes has settled: the area reads the same twice running.
    let previous = '';
    for (;;) {
      area = await exportArea(app);
      const now = JSON.stringify(area);
      if (now === previous) break;
      previous = now;
      await new Promise((r) => setTimeout(r, 500));
    }
  }, 180_000);
  afterAll(async () => {
    await app?.close();
  });

  // The export area of the whole map, read from the SVG: a large map draws only the nodes in view.
  let whole = { width: 0, height: 0 };

  it('as an SVG of the export area with every node and no screen-only parts', async () => {
    const target = path.join(work, `${stem}.svg`);
    expect(await save(app, 'svg', target)).toBe(true);
    const svg = readFileSync(target, 'utf8');
    const [, width, height] = /^<svg[^>]* width="(\d+)" height="(\d+)"/.exec(svg)!.map(Number);
    whole = { width: width!, height: height! };
    if (nodes === 6) expect(whole).toEqual(area);
    else expect(whole.width * whole.height).toBeGreaterThan(area.width * area.height);
    expect(svg.match(/class="react-flow__node /g)?.length).toBe(nodes);
    // The carried style sheet names them; no element of theirs is in the copy.
    expect(svg).not.toMatch(/class="[^"]*\b(react-flow__handle|rf-mind-toggle)\b/);
    // The captured copy carries the page root's theme variables.
    const root = await app.executeAsync<string[]>(
      `arguments[0](['--accent', '--ed-check-radius'].map((name) => name + ': ' + getComputedStyle(document.documentElement).getPropertyValue(name).trim() + ';'));`,
    );
    const copy = /<div [^>]*class="react-flow__viewport[^"]*" style="([^"]*)"/.exec(svg)?.[1] ?? '';
    for (const declaration of root) expect(copy).toContain(declaration);
  }, 300_000);

  it('as a PNG of twice the export area, within what a canvas holds, and drawn', async () => {
    const target = path.join(work, `${stem}.png`);
    expect(await save(app, 'png', target)).toBe(true);
    const png = readFileSync(target);
    writeFileSync(path.join(RESULTS_DIR, `app-map-export-${stem}.png`), png);
    const ink = pngInk(png);
    const { width, height } = whole;
    const ratio = Math.min(2, MAX_SIDE / Math.max(width, height), Math.sqrt(MAX_PIXELS / (width * height)));
    expect([ink.width, ink.height]).toEqual([Math.floor(width * ratio), Math.floor(height * ratio)]);
    expect(ink.width * ink.height).toBeLessThanOrEqual(MAX_PIXELS);
    // Every node leaves some ink: text, edges and the root's fill.
    expect(ink.inked).toBeGreaterThan(nodes * 20);
    expect(ink.variance).toBeGreaterThan(1);
    const asked = readFileSync(path.join(dialogs, 'asked.jsonl'), 'utf8').trim().split('\n').map((line) => JSON.parse(line));
    // The dialog starts beside the document.
    expect(asked.at(-1)).toMatchObject({ kind: 'save', question: { defaultPath: path.join(work, `${stem}.png`) } });
  }, 300_000);
});
