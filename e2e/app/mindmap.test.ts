// The map in the real program: a file marked as a map opens as one, drawn on
// the canvas with its edges, and a node renamed in place reaches the file.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { RESULTS_DIR, startApp, type Session } from './webdriver';
import { geometryOf, waitFor, windowTitled } from './x11';

let work: string;

beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-mindmap-'));
  mkdirSync(RESULTS_DIR, { recursive: true });
});

afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));

const TEXT = ['---', 'mindmap-plugin: basic', '---', '', '# Garden', '', '## Beds', '', '- Carrots', '- Beans', '', '## Tools', '', '- Spade', ''].join(
  '\n',
);

/** Runs `body` (a function of nothing) in the main window and gives its result. */
function inPage<T>(app: Session, body: string): Promise<T> {
  return app.executeAsync<T>(
    `const done = arguments[0];
     Promise.resolve((${body})()).then(done, (e) => done('failed: ' + e));`,
  );
}

interface MapProbe {
  mode: string;
  nodes: string[];
  edges: number;
  edgeWidth: string;
  background: string;
}

const probeMap = (app: Session) =>
  inPage<MapProbe>(
    app,
    `() => {
       const host = document.querySelector('.mindmap-host');
       const edge = document.querySelector('.mindmap-host .react-flow__edge-path');
       return {
         mode: window.__quilloraApp.store.getState().mode,
         nodes: Array.from(document.querySelectorAll('.mindmap-host .rf-mind-node')).map((n) => n.textContent.replace(/[+\\u2212]$/, '')),
         edges: document.querySelectorAll('.mindmap-host .react-flow__edge-path').length,
         edgeWidth: edge ? getComputedStyle(edge).strokeWidth : '',
         background: host ? getComputedStyle(host).backgroundColor : '',
       };
     }`,
  );

/** Where a node's centre is on the screen, through the window's place and the node's place in the page. */
async function screenPointOf(app: Session, window: string, text: string): Promise<{ x: number; y: number }> {
  const rect = await inPage<{ x: number; y: number; innerHeight: number; innerWidth: number }>(
    app,
    `() => {
       const node = Array.from(document.querySelectorAll('.mindmap-host .rf-mind-node')).find((n) => n.textContent.startsWith(${JSON.stringify(text)}));
       const r = node.getBoundingClientRect();
       return { x: r.x + r.width / 2, y: r.y + r.height / 2, innerWidth, innerHeight };
     }`,
  );
  const frame = geometryOf(window);
  // The page fills the bottom of the window; anything above it (a title bar) is the difference in height.
  return { x: frame.x + rect.x, y: frame.y + (frame.height - rect.innerHeight) + rect.y };
}

it('opens a file marked as a map as its map, and a rename in place reaches the file', async () => {
  const file = path.join(work, 'Garden.md');
  writeFileSync(file, TEXT);
  const app = await startApp({ args: [file] });
  try {
    const shown = await waitFor(
      async () => {
        const probe = await probeMap(app);
        return probe.nodes.length === 6 && probe.edges === 5 ? probe : null;
      },
      15_000,
      'the map with six nodes and five edges',
    );
    expect(shown.mode).toBe('mindmap');
    expect([...shown.nodes].sort()).toEqual(['Beans', 'Beds', 'Carrots', 'Garden', 'Spade', 'Tools']);
    expect(shown.background).toBe('rgb(251, 251, 252)');
    expect(shown.edgeWidth).toBe('2px');

    // Until the first relayout has placed the nodes with their drawn sizes.
    await waitFor(
      () => inPage<boolean>(app, `() => document.querySelector('.mindmap-host .react-flow__viewport').style.transform !== ''`),
      5000,
      'the first fit',
    );
    await new Promise((r) => setTimeout(r, 300));
    const screenshot = await app.get<string>('/screenshot');
    writeFileSync(path.join(RESULTS_DIR, 'app-mindmap.png'), Buffer.from(screenshot, 'base64'));

    const window = windowTitled('Garden.md - Quillora');
    const point = await screenPointOf(app, window, 'Beds');
    execFileSync('xdotool', ['windowfocus', '--sync', window], { stdio: 'ignore' });
    execFileSync('xdotool', ['mousemove', '--sync', String(Math.round(point.x)), String(Math.round(point.y)), 'click', '--repeat', '2', '--delay', '80', '1'], {
      stdio: 'ignore',
    });
    await waitFor(
      () => inPage<boolean>(app, `() => document.activeElement && document.activeElement.matches('.rf-mind-edit[contenteditable="true"]')`),
      5000,
      'the editor of the node',
    );
    execFileSync('xdotool', ['key', '--clearmodifiers', 'ctrl+a'], { stdio: 'ignore' });
    execFileSync('xdotool', ['type', '--delay', '20', 'Raised beds'], { stdio: 'ignore' });
    execFileSync('xdotool', ['key', 'Return'], { stdio: 'ignore' });
    const pressed = performance.now();
    await waitFor(() => readFileSync(file, 'utf8').includes('## Raised beds'), 15_000, 'the rename on disk');
    const elapsed = performance.now() - pressed;
    console.log(`rename in the map reached the file ${elapsed.toFixed(0)} ms after Enter (goal 1000 ms)`);
    expect(readFileSync(file, 'utf8')).toBe(TEXT.replace('## Beds', '## Raised beds'));
  } finally {
    await app.close();
  }
});

it('places every node where it stays: the sizes measured ahead of drawing are the drawn ones', async () => {
  const text = [
    '# A root with a long title',
    '',
    '## A heading long enough to show a wrong width at once',
    '',
    '- A list item with several words in it',
    '- [ ] A task with **bold** and `code` in it',
    '- An item long enough to wrap onto a second line in its box, since a node is at most five hundred and fifty pixels wide',
    '- Two  spaces kept',
    '',
  ].join('\n');
  const app = await startApp();
  try {
    await inPage(
      app,
      `() => {
         const places = {};
         window.__places = places;
         const note = (element) => {
           if (!(element instanceof HTMLElement) || !element.classList.contains('react-flow__node')) return;
           const list = (places[element.dataset.id] ??= []);
           if (list[list.length - 1] !== element.style.transform) list.push(element.style.transform);
         };
         new MutationObserver((records) => {
           for (const record of records) {
             if (record.type === 'attributes') note(record.target);
             record.addedNodes.forEach((added) => {
               if (added instanceof HTMLElement) [added, ...added.querySelectorAll('.react-flow__node')].forEach(note);
             });
           }
         }).observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['style'] });
         const s = window.__quilloraApp.store.getState();
         s.importDoc(${JSON.stringify(text)});
         window.__quilloraApp.store.getState().setMode('mindmap');
       }`,
    );
    // Settled: the places have not changed for half a second.
    let last = '';
    await waitFor(
      async () => {
        const now = await inPage<string>(app, `() => JSON.stringify(window.__places)`);
        const settled = now === last && Object.keys(JSON.parse(now)).length === 6;
        last = now;
        if (!settled) await new Promise((r) => setTimeout(r, 500));
        return settled;
      },
      15_000,
      'the map settled',
    );
    const places = JSON.parse(last) as Record<string, string[]>;
    // A node drawn before it is measured has no place yet: what counts is every place after the first real one.
    expect(Object.entries(places).filter(([, list]) => list.filter((t) => t !== '').length > 1)).toEqual([]);
  } finally {
    await app.close();
  }
});
