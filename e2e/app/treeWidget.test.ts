// The tree-widget map in the real program (WebKitGTK): a topic edited with
// real key presses reaches the file, a drag on the paper pans with the
// pointer captured, and the image export draws its foreignObject SVG.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { pngInk } from './png';
import { RESULTS_DIR, startApp, type Session } from './webdriver';
import { geometryOf, waitFor, windowTitled } from './x11';

let work: string;

beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-tree-widget-'));
  mkdirSync(RESULTS_DIR, { recursive: true });
});
afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));

const TEXT = ['---', 'mindmap-plugin: basic', '---', '', '# Garden', '', '## Beds', '', '- [ ] Carrots', '- Beans', '', '## Tools', '', '- Spade', ''].join('\n');

/** Runs `body` (a function of nothing) in the main window and gives its result. */
function inPage<T>(app: Session, body: string): Promise<T> {
  return app.executeAsync<T>(
    `const done = arguments[0];
     Promise.resolve((${body})()).then(done, (e) => done('failed: ' + e));`,
  );
}

/** Where a point of the page is on the screen. */
async function onScreen(app: Session, window: string, point: { x: number; y: number }): Promise<{ x: number; y: number }> {
  const innerHeight = await inPage<number>(app, '() => innerHeight');
  const frame = geometryOf(window);
  return { x: Math.round(frame.x + point.x), y: Math.round(frame.y + (frame.height - innerHeight) + point.y) };
}

const xdotool = (...args: string[]) => execFileSync('xdotool', args, { stdio: 'ignore' });

it('edits a topic into the file, pans with the pointer captured and exports its image, without page errors', async () => {
  const file = path.join(work, 'Garden.md');
  writeFileSync(file, TEXT);
  const app = await startApp({ args: [file] });
  try {
    await app.post('/window/rect', { width: 1200, height: 800 });
    await inPage(
      app,
      `() => {
         window.__pageErrors = [];
         for (const level of ['error', 'warn']) {
           const original = console[level].bind(console);
           console[level] = (...args) => { window.__pageErrors.push(level + ': ' + args.join(' ')); original(...args); };
         }
         addEventListener('error', (e) => window.__pageErrors.push('error event: ' + e.message));
         addEventListener('unhandledrejection', (e) => window.__pageErrors.push('rejection: ' + e.reason));
         window.__quilloraApp.store.getState().setMindRenderer('treeWidget');
       }`,
    );
    const topics = await waitFor(
      async () => {
        const texts = await inPage<string[]>(app, `() => Array.from(document.querySelectorAll('.mindmap-host me-tpc'), (t) => t.textContent.trim())`);
        return texts.length === 6 ? texts : null;
      },
      15_000,
      'the tree widget with six topics',
    );
    expect([...topics].sort()).toEqual(['Beans', 'Beds', 'Carrots', 'Garden', 'Spade', 'Tools']);
    await new Promise((r) => setTimeout(r, 300));
    writeFileSync(path.join(RESULTS_DIR, 'app-tree-widget.png'), Buffer.from(await app.get<string>('/screenshot'), 'base64'));

    const window = windowTitled('Garden.md - Quillora');
    xdotool('windowfocus', '--sync', window);

    // A drag on the paper: the map moves with the pointer, which the view captures while it pans.
    const before = await inPage<string>(app, `() => document.querySelector('.mindmap-host .map-canvas').style.transform`);
    await inPage(
      app,
      `() => {
         const host = document.querySelector('.mindmap-host');
         window.__captured = [];
         addEventListener('pointermove', (e) => window.__captured.push(host.classList.contains('panning') && host.hasPointerCapture(e.pointerId)), true);
       }`,
    );
    const paper = await onScreen(app, window, { x: 40, y: 120 });
    xdotool('mousemove', '--sync', String(paper.x), String(paper.y), 'mousedown', '1');
    for (let step = 1; step <= 4; step++) xdotool('mousemove', '--sync', String(paper.x + 10 * step), String(paper.y + 5 * step));
    xdotool('mouseup', '1');
    // The events reach the web process a little after xdotool returns: wait until the map
    // has moved and the pan has ended on the release.
    const captured = await waitFor(
      () =>
        inPage<boolean[] | null>(
          app,
          `() => document.querySelector('.mindmap-host').classList.contains('panning') ||
                 document.querySelector('.mindmap-host .map-canvas').style.transform === ${JSON.stringify(before)}
             ? null
             : window.__captured`,
        ),
      5000,
      'the map to move with the drag and the pan to end on the release',
    );
    expect(captured).toContain(true);

    // A rename with real key presses: a double click opens the editing box.
    const beds = await inPage<{ x: number; y: number }>(
      app,
      `() => {
         const topic = Array.from(document.querySelectorAll('.mindmap-host me-tpc')).find((t) => t.textContent.trim() === 'Beds');
         const r = topic.getBoundingClientRect();
         return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
       }`,
    );
    const point = await onScreen(app, window, beds);
    xdotool('mousemove', '--sync', String(point.x), String(point.y), 'click', '--repeat', '2', '--delay', '80', '1');
    await waitFor(() => inPage<boolean>(app, `() => document.activeElement && document.activeElement.id === 'input-box'`), 5000, 'the editing box');
    xdotool('key', '--clearmodifiers', 'ctrl+a');
    xdotool('type', '--delay', '20', 'Raised beds');
    xdotool('key', 'Return');
    const pressed = performance.now();
    await waitFor(() => readFileSync(file, 'utf8').includes('## Raised beds'), 15_000, 'the rename on disk');
    console.log(`tree widget: a rename reached the file ${(performance.now() - pressed).toFixed(0)} ms after Enter (goal 1000 ms)`);
    expect(readFileSync(file, 'utf8')).toBe(TEXT.replace('## Beds', '## Raised beds'));

    // The image export: the SVG as text, the PNG drawn from it at twice its size.
    const exported = await app.executeAsync<{ svg: string; png: string } | string>(
      `const done = arguments[0];
       (async () => {
         const svg = await (await window.__quilloraApp.mindmap.exportMindmapImage('svg')).text();
         const png = new Uint8Array(await (await window.__quilloraApp.mindmap.exportMindmapImage('png')).arrayBuffer());
         let binary = '';
         for (let i = 0; i < png.length; i += 0x8000) binary += String.fromCharCode(...png.subarray(i, i + 0x8000));
         return { svg, png: btoa(binary) };
       })().then(done, (e) => done('failed: ' + e));`,
    );
    if (typeof exported === 'string') throw new Error(exported);
    expect(exported.svg.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n<svg')).toBe(true);
    const [, width, height] = /<svg[^>]* width="(\d+)" height="(\d+)"/.exec(exported.svg)!.map(Number);
    const png = Buffer.from(exported.png, 'base64');
    writeFileSync(path.join(RESULTS_DIR, 'app-tree-widget-export.png'), png);
    const ink = pngInk(png);
    expect([ink.width, ink.height]).toEqual([2 * width!, 2 * height!]);
    expect(ink.inked).toBeGreaterThan(1000);

    expect(await inPage<string[]>(app, '() => window.__pageErrors')).toEqual([]);
  } finally {
    await app.close();
  }
});
