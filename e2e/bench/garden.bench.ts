// Benchmark (figures printed, nothing asserted about speed): flower mode in
// the real program (WebKitGTK) at 200, 500 and 1,000 nodes, from the last
// change of the drawn nodes to the garden shown, the largest garden the map
// asks for drawn by the page's garden worker, how long the page stops
// drawing frames when a new garden arrives, and the frames drawn while a
// flower map is dragged and zoomed, against the same map without flowers. Run by `npm run bench:garden`.
import { it } from 'vitest';
import { execFileSync } from 'node:child_process';
import { dragPointer, geometryOf, visibleWindows } from '../app/x11';
import { pageResult, startBenchApp } from './benchApp';
import {
  describeGardenBreakdown,
  describeGardenStalls,
  describeGardenTimings,
  flowerMapFile,
  gardenBreakdownExpression,
  gardenShownExpression,
  gardenStallExpression,
  panFramesExpression,
  startPanWatchExpression,
  type PanFrames,
  largestGardenPlan,
  type GardenBreakdown,
  type GardenShown,
  type GardenStall,
} from './gardenTimings';

const SIZES = [200, 500, 1000];
// Also a map small enough for a garden, for the time from the rest to the garden shown.
const SMALL = 100;
// Other limits to try, as "blooms x side" pairs ("120x12000,200x20000"): the
// largest plan each allows is timed too, for choosing the limits.
const TRY = (process.env.GARDEN_TRY ?? '')
  .split(',')
  .filter(Boolean)
  .map((pair) => {
    const [blooms, side] = pair.split('x').map(Number);
    return { blooms: blooms!, side: side! };
  });

// Fresh program starts for the breakdown of the first garden (`GARDEN_RUNS`, 0 for none).
const RUNS = Number(process.env.GARDEN_RUNS ?? 3);

type Session = Awaited<ReturnType<typeof startBenchApp>>;

/** Runs `use` on the program in a 1400 × 900 window, with time for long scripts, and closes it. */
async function withGardenApp(use: (app: Session) => Promise<void>): Promise<void> {
  const app = await startBenchApp();
  try {
    await app.post('/window/rect', { width: 1400, height: 900 });
    await app.post('/timeouts', { script: 600_000 });
    await use(app);
  } finally {
    await app.close();
  }
}

it('the real program (WebKitGTK)', async () => {
  await withGardenApp(async (app) => {
    const maps: [number, GardenShown][] = [];
    for (const nodes of [SMALL, ...SIZES]) maps.push([nodes, await pageResult<GardenShown>(app, gardenShownExpression(flowerMapFile(nodes)))]);
    const largestOf = async (plan: ReturnType<typeof largestGardenPlan>) => {
      const largest = await app.executeAsync<{ ms: number; bytes: number } | { error: string }>(
        `const [plan, done] = arguments;
         const render = window.__quilloraApp.createGardenRenderer('tovrel', 'bench');
         // The worker's start and the engine's load first, on a small garden.
         render({ ...plan, stems: [], blooms: plan.blooms.slice(0, 1), keepOut: [], width: 300, height: 300 })
           .then(() => { const t = performance.now(); return render(plan).then((url) => ({ url, ms: performance.now() - t })); })
           .then(({ url, ms }) => done(url ? { ms, bytes: url.length } : { error: 'no garden' }), (e) => done({ error: String(e) }));`,
        [plan],
      );
      if ('error' in largest) throw new Error(largest.error);
      return { ...largest, plan };
    };
    console.log(describeGardenTimings('the real program (WebKitGTK)', maps, await largestOf(largestGardenPlan())));
    for (const limits of TRY) {
      const { ms, bytes, plan } = await largestOf(largestGardenPlan(limits));
      console.log(`  limits ${limits.blooms} blooms, ${limits.side} px: largest plan ${plan.width} × ${plan.height} px in ${ms.toFixed(0)} ms, data URL ${(bytes / 1024).toFixed(0)} KB`);
    }
  });
}, 900_000);

it('the page while a new garden is shown (WebKitGTK)', async () => {
  await withGardenApp(async (app) => {
    const stalls: [number, GardenStall][] = [];
    for (const nodes of [25, 50, SMALL]) {
      const text = flowerMapFile(nodes);
      await pageResult<GardenShown>(app, gardenShownExpression(text));
      stalls.push([nodes, await pageResult<GardenStall>(app, gardenStallExpression(text))]);
    }
    console.log(describeGardenStalls(stalls));
  });
}, 900_000);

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

it.skipIf(RUNS === 0)('where the 100-node garden\'s time goes (WebKitGTK)', async () => {
  const cold: GardenBreakdown[] = [];
  const warm: GardenBreakdown[] = [];
  for (let run = 0; run < RUNS; run++) {
    await withGardenApp(async (app) => {
      const breakdown = (text: string) => pageResult<GardenBreakdown>(app, gardenBreakdownExpression(text));
      cold.push(await breakdown(flowerMapFile(SMALL)));
      // The same map again as another document: the worker and the engine are running.
      warm.push(await breakdown(flowerMapFile(SMALL).replace('\n# ', '\n# Again ')));
    });
  }
  console.log(describeGardenBreakdown(`${SMALL} nodes, the first garden after the program starts`, cold));
  console.log(describeGardenBreakdown(`${SMALL} nodes, the next garden`, warm));
}, 900_000);
