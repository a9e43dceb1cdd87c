// Stickers and a task celebration in the real program (WebKitGTK): the
// stickers stand in the editor's empty space, ticking the last open task
// sets off confetti and fireworks on one canvas that goes away, and the page
// reports no error meanwhile. Screenshots of both are left in the results.
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { solidPng } from './png';
import { RESULTS_DIR, startApp, type Session } from './webdriver';
import { waitFor } from './x11';

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

let app: Session;

beforeAll(async () => {
  app = await startApp();
});

afterAll(async () => {
  await app?.close();
});

/** Evaluates a page expression and answers its value. */
const inPage = <T>(expression: string) => app.executeAsync<T>(`arguments[0](${expression})`);

const readout = () =>
  inPage<{ canvas: boolean; particles: number; rings: number; spawnedParticles: number; canvasesCreated: number }>('window.__quilloraApp.celebration()');

async function screenshot(name: string): Promise<void> {
  const png = await app.get<string>('/screenshot');
  writeFileSync(path.join(RESULTS_DIR, name), Buffer.from(png, 'base64'));
}

const DOCUMENT = ['# Weekend', '', '- [x] Water the beds', '- [ ] Sow the beans', '', '', '', '', '', 'Notes for the next season, written after the work.', ''].join('\n');

it('shows stickers and a celebration, with no page error', async () => {
  await waitFor(() => inPage<boolean>(`window.__quilloraApp !== undefined && document.querySelector('.cm-content') !== null`), 15_000, 'the editor');
  // Errors from here on: reported ones and uncaught ones.
  await app.executeAsync(`
    window.__pageErrors = [];
    const report = console.error.bind(console);
    console.error = (...args) => { window.__pageErrors.push(args.map(String).join(' ')); report(...args); };
    window.addEventListener('error', (e) => window.__pageErrors.push(String(e.message)));
    window.addEventListener('unhandledrejection', (e) => window.__pageErrors.push(String(e.reason)));
    arguments[0]();`);

  const colours: [number, number, number][] = [
    [226, 72, 110],
    [64, 168, 96],
    [72, 104, 226],
  ];
  const pictures = colours.map((rgb, i) => ({ id: `s${i}`, name: `square${i}`, dataUrl: `data:image/png;base64,${solidPng(48, 48, rgb).toString('base64')}` }));
  await app.executeAsync(
    `const [text, pictures, done] = arguments;
     const state = window.__quilloraApp.store.getState();
     state.importDoc(text);
     state.addStickers(pictures);
     state.setStickersEnabled(true);
     done();`,
    [DOCUMENT, pictures],
  );
  await waitFor(() => inPage<boolean>(`document.querySelectorAll('.sticker-layer .sticker-img').length > 0`), 10_000, 'the stickers');
  const widths = await inPage<number[]>(`[...document.querySelectorAll('.sticker-img')].map((img) => img.offsetWidth)`);
  expect(widths.length).toBeGreaterThan(0);
  for (const width of widths) expect(width).toBeGreaterThanOrEqual(18);
  await screenshot('app-stickers.png');

  const before = await readout();
  const found = await app.post<Record<string, string>>('/element', { using: 'css selector', value: '.cm-md-task--todo' });
  await app.post(`/element/${found[ELEMENT_KEY]!}/click`, {});
  // Taken at once: the fireworks keep the canvas for well over a second.
  await screenshot('app-celebration.png');
  await waitFor(
    () => readout().then((now) => !now.canvas && now.spawnedParticles - before.spawnedParticles === 24 + 6 * 60),
    30_000,
    'the end of the celebration',
  );
  const after = await readout();
  expect(after.canvasesCreated - before.canvasesCreated).toBe(1);
  expect(await inPage<string>('window.__quilloraApp.store.getState().markdown')).toContain('- [x] Sow the beans');
  expect(await inPage<number>(`document.querySelectorAll('canvas').length`)).toBe(0);
  expect(await inPage<string[]>('window.__pageErrors')).toEqual([]);
});
