// Benchmark (figures printed, nothing asserted about speed): flower mode in
// the real program (WebKitGTK) at 100, 200 and 1,000 nodes: from the last
// change of the drawn nodes to the garden shown, how long the page stops
// drawing frames when a new garden arrives, the frames drawn while a flower
// map is dragged and zoomed against the same map without flowers, and the
// margin flowers' redraw after the strips moved. Run by `npm run bench:garden`.
import { it } from 'vitest';
import { execFileSync } from 'node:child_process';
import { paragraphs } from '../chromium/floraPage';
import { dragPointer, geometryOf, visibleWindows, waitFor } from '../app/x11';
import { pageResult, startBenchApp } from './benchApp';
import {
  arrivalStallsExpression,
  describeArrivalStalls,
  describeGardenStalls,
  describeGardenTimings,
  flowerMapFile,
  gardenShownExpression,
  gardenStallExpression,
  panFramesExpression,
  sideMapPlan,
  startPanWatchExpression,
  type ArrivalStalls,
  type PanFrames,
  type GardenShown,
  type GardenStall,
} from './gardenTimings';
import { marginRedrawsAfterMoves } from './marginTimings';

const SIZES = (process.env.GARDEN_SIZES ?? '100,200,1000').split(',').map(Number);
// A map small enough for the drag and zoom figures.
const SMALL = 100;

type Session = Awaited<ReturnType<typeof startBenchApp>>;

/** Runs `use` on the program in a 1400 × 900 window, with time for long scripts, and closes it. */
async function withGardenApp(use: (app: Session) => Promise<void>): Promise<void> {
  const app = await startBenchApp();
  try {
    await app.post('/window/rect', { width: 1400, height: 900 });
    await app.post('/timeouts', { script: 900_000 });
    await use(app);
  } finally {
    await app.close();
  }
}

it('the garden after the rest of the map, and the page when a new garden arrives (WebKitGTK)', async () => {
  await withGardenApp(async (app) => {
    const maps: [number, GardenShown][] = [];
    const stalls: [number, GardenStall][] = [];
    for (const nodes of SIZES) {
      const text = flowerMapFile(nodes);
      const shown = await pageResult<GardenShown>(app, gardenShownExpression(text));
      maps.push([nodes, shown]);
      if (shown.afterChange !== null) stalls.push([nodes, await pageResult<GardenStall>(app, gardenStallExpression(text))]);
    }
    console.log(describeGardenTimings('the real program (WebKitGTK)', maps));
    console.log(describeGardenStalls(stalls));
  });
}, 1_800_000);

it('the page when a garden image arrives, as a raster and as an SVG (WebKitGTK)', async () => {
  await withGardenApp(async (app) => {
    const stalls: [number, ArrivalStalls][] = [];
    // Each at the zoom that fits such a map into the window.
    for (const [nodes, zoom] of [[100, 0.3], [200, 0.28], [1000, 0.2]] as const)
      stalls.push([nodes, await pageResult<ArrivalStalls>(app, arrivalStallsExpression(sideMapPlan(nodes), zoom))]);
    console.log(describeArrivalStalls(stalls));
  });
}, 1_800_000);

it('dragging and zooming a flower map (WebKitGTK)', async () => {
  await withGardenApp(async (app) => {
    const lines = ['A 100-node map, dragged and zoomed with the pointer (frames drawn from the first event to 1.5 s after the last):'];
    const figures = (pan: PanFrames) => `${pan.frames} frames, the longest gap ${pan.longest.toFixed(0)} ms, ${pan.over50} gaps over 50 ms`;
    for (const flowers of [true, false]) {
      const text = flowerMapFile(SMALL).replace('mindmap_flora: true', `mindmap_flora: ${flowers}`);
      if (flowers) await pageResult<GardenShown>(app, gardenShownExpression(text));
      else await pageResult<object>(app, `(async () => { window.__quilloraApp.store.getState().importDoc(${JSON.stringify(text)}); await new Promise((r) => setTimeout(r, 3000)); return {}; })()`);
      const window = visibleWindows()[0]!;
      execFileSync('xdotool', ['windowfocus', '--sync', window]);
      const onScreen = (at: { x: number; y: number; innerHeight: number }) => {
        const frame = geometryOf(window);
        return { x: frame.x + at.x, y: frame.y + (frame.height - at.innerHeight) + at.y };
      };
      const settle = () => new Promise((r) => setTimeout(r, 1500));
      // Dragged about 430 px in 20 steps 60 ms apart.
      let at = await pageResult<{ x: number; y: number; innerHeight: number; transform: string }>(app, startPanWatchExpression);
      const start = onScreen(at);
      await dragPointer(start, { x: start.x + 200, y: start.y - 100 }, { x: start.x + 400, y: start.y - 150 });
      await settle();
      const dragged = await pageResult<PanFrames>(app, panFramesExpression(at.transform));
      // Zoomed in by 6 wheel steps 120 ms apart.
      at = await pageResult<{ x: number; y: number; innerHeight: number; transform: string }>(app, startPanWatchExpression);
      const point = onScreen(at);
      execFileSync('xdotool', ['mousemove', '--sync', String(Math.round(point.x)), String(Math.round(point.y))]);
      for (let step = 0; step < 6; step++) {
        execFileSync('xdotool', ['click', '4']);
        await new Promise((r) => setTimeout(r, 120));
      }
      await settle();
      const zoomed = await pageResult<PanFrames>(app, panFramesExpression(at.transform));
      if (!dragged.moved || !zoomed.moved) throw new Error('the pointer did not move or zoom the map');
      const mode = flowers ? 'flower mode' : 'plain map  ';
      lines.push(`  ${mode}, dragged: ${figures(dragged)}`, `  ${mode}, zoomed:  ${figures(zoomed)}`);
    }
    console.log(lines.join('\n'));
  });
}, 900_000);

it('the margin flowers after their strips moved (WebKitGTK)', async () => {
  await withGardenApp(async (app) => {
    const text = paragraphs(120);
    await app.executeAsync(
      `const [text, done] = arguments;
       const s = window.__quilloraApp.store.getState();
       s.importDoc(text); s.setBgEffect('flora'); s.setBgFloraIntrude(0); s.setBgEffectSpeed(45); done(null);`,
      [text],
    );
    await waitFor(() => app.executeAsync<boolean>(`arguments[0](window.__quilloraApp.flora.margins().progress === 1)`), 60_000, 'the margins to grow');
    const median = (values: number[]) => [...values].sort((a, b) => a - b)[values.length >> 1]!;
    for (const fresh of [true, false]) {
      const redraws = await marginRedrawsAfterMoves(app, 12, fresh);
      const total = median(redraws.map((r) => r.total));
      const part = (key: 'setup' | 'grow' | 'paint') => median(redraws.map((r) => r.parts[key])).toFixed(1);
      const finished = median(redraws.map((r) => r.finished));
      console.log(
        `Margin flowers, redraw after the strips moved ${fresh ? 'to a new size (gardens grown anew)' : 'back and forth between two sizes (gardens kept)'}: ` +
          `median ${total.toFixed(1)} ms on the page's thread over ${redraws.length} (goal 30 ms: ${total <= 30 ? 'met' : 'MISSED'}); of which engine growing ${part('grow')} ms, painting ${part('paint')} ms; ` +
          `the finished gardens shown after ${finished.toFixed(1)} ms`,
      );
    }
  });
}, 900_000);
