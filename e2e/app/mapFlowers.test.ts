// Flower mode in the real program (WebKitGTK): a document marked as a flower
// map shows the garden the WebKitGTK garden worker drew, under its nodes.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { RESULTS_DIR, startApp, type Session } from './webdriver';
import { waitFor } from './x11';
import { generateOutline } from '../../scripts/bench-outline.mjs';

let app: Session;

beforeAll(async () => {
  mkdirSync(RESULTS_DIR, { recursive: true });
  app = await startApp();
});
afterAll(async () => {
  await app?.close();
});

const TEXT = [
  '---',
  'mindmap-plugin: basic',
  'mindmap_flora: true',
  '---',
  '',
  '# Garden',
  '',
  '## Beds',
  '',
  '- Carrots',
  '- Beans',
  '',
  '## Tools',
  '',
  '- Spade',
  '- Rake',
  '',
].join('\n');

/** Runs `body` (a function of nothing) in the main window and gives its result. */
function inPage<T>(body: string): Promise<T> {
  return app.executeAsync<T>(
    `const done = arguments[0];
     Promise.resolve((${body})()).then(done, (e) => done('failed: ' + e));`,
  );
}

interface GardenProbe {
  on: boolean;
  nodes: number;
  src: string;
  drawn: number;
  edgesShown: boolean;
  problems: string[];
}

it('shows the garden drawn by the garden worker under the nodes of a flower map', async () => {
  // Whatever the page reports as going wrong from here on.
  await inPage(`() => {
    const problems = (window.__gardenProblems = []);
    for (const level of ['error', 'warn']) {
      const original = console[level].bind(console);
      console[level] = (...args) => { problems.push(level + ': ' + args.map(String).join(' ')); original(...args); };
    }
    window.addEventListener('error', (event) => problems.push('error: ' + event.message));
    window.addEventListener('unhandledrejection', (event) => problems.push('rejection: ' + String(event.reason)));
    window.__quilloraApp.store.getState().importDoc(${JSON.stringify(TEXT)});
  }`);
  const probe = await waitFor(
    () =>
      inPage<GardenProbe | null>(`async () => {
        const host = document.querySelector('.mindmap-host');
        const img = host && host.querySelector('img.rf-garden');
        if (!img || !img.complete || img.naturalWidth === 0) return null;
        // The map hears that its garden is on show in the render after the image's.
        if (!host.querySelector('.rf-garden-drawn')) return null;
        const edges = host.querySelector('.react-flow__edges');
        return {
          on: host.classList.contains('rf-garden-on'),
          nodes: host.querySelectorAll('.rf-mind-node').length,
          src: img.getAttribute('src'),
          drawn: img.naturalWidth * img.naturalHeight,
          edgesShown: edges ? getComputedStyle(edges).display !== 'none' : false,
          problems: window.__gardenProblems,
        };
      }`),
    30_000,
    'the garden image',
  );
  expect(probe.on).toBe(true);
  expect(probe.nodes).toBe(7);
  expect(probe.edgesShown).toBe(false);
  // The worker's raster of the engine's drawing.
  expect(probe.src).toMatch(/^blob:/);
  expect(probe.drawn).toBeGreaterThan(0);
  await new Promise((r) => setTimeout(r, 500));
  writeFileSync(path.join(RESULTS_DIR, 'app-flowers.png'), Buffer.from(await app.get<string>('/screenshot'), 'base64'));
  expect(await inPage<string[]>(`() => window.__gardenProblems`)).toEqual([]);
});

it('shows the garden of a flower map of 150 nodes', async () => {
  const text = `---\nmindmap-plugin: basic\nmindmap_flora: true\n---\n\n${generateOutline(150)}`;
  await inPage(`() => window.__quilloraApp.store.getState().importDoc(${JSON.stringify(text)})`);
  const shown = await waitFor(
    () =>
      inPage<{ nodes: number; drawn: number } | null>(`async () => {
        const host = document.querySelector('.mindmap-host');
        const img = host && host.querySelector('img.rf-garden');
        const nodes = host ? host.querySelectorAll('.rf-mind-node').length : 0;
        if (nodes !== 150 || !img || !img.complete || img.naturalWidth === 0 || !host.querySelector('.rf-garden-drawn')) return null;
        return { nodes, drawn: img.naturalWidth * img.naturalHeight };
      }`),
    120_000,
    'the garden of 150 nodes',
  );
  expect(shown.drawn).toBeGreaterThan(0);
  expect(await inPage<string[]>(`() => window.__gardenProblems`)).toEqual([]);
});
