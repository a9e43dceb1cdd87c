// Benchmark (figures printed, nothing asserted about speed): flower mode in
// the real program (WebKitGTK) at 200, 500 and 1,000 nodes, from the last
// change of the drawn nodes to the garden shown, the largest garden the map
// asks for drawn by the page's garden worker, and how long the page stops
// drawing frames when a new garden arrives. Run by `npm run bench:garden`.
import { it } from 'vitest';
import { startBenchApp } from './benchApp';
import {
  describeGardenBreakdown,
  describeGardenStalls,
  describeGardenTimings,
  flowerMapFile,
  gardenBreakdownExpression,
  gardenShownExpression,
  gardenStallExpression,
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

it('the real program (WebKitGTK)', async () => {
  const app = await startBenchApp();
  try {
    await app.post('/window/rect', { width: 1400, height: 900 });
    await app.post('/timeouts', { script: 600_000 });
    const maps: [number, GardenShown][] = [];
    for (const nodes of [SMALL, ...SIZES]) {
      const shown = await app.executeAsync<GardenShown | { error: string }>(
        `${gardenShownExpression(flowerMapFile(nodes))}.then(arguments[0], (e) => arguments[0]({ error: String(e) }));`,
      );
      if ('error' in shown) throw new Error(shown.error);
      maps.push([nodes, shown]);
    }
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
  } finally {
    await app.close();
  }
}, 900_000);

it('the page while a new garden is shown (WebKitGTK)', async () => {
  const app = await startBenchApp();
  try {
    await app.post('/window/rect', { width: 1400, height: 900 });
    await app.post('/timeouts', { script: 600_000 });
    const stalls: [number, GardenStall][] = [];
    for (const nodes of [25, 50, SMALL]) {
      const text = flowerMapFile(nodes);
      const shown = await app.executeAsync<GardenShown | { error: string }>(
        `${gardenShownExpression(text)}.then(arguments[0], (e) => arguments[0]({ error: String(e) }));`,
      );
      if ('error' in shown) throw new Error(shown.error);
      const stall = await app.executeAsync<GardenStall | { error: string }>(
        `${gardenStallExpression(text)}.then(arguments[0], (e) => arguments[0]({ error: String(e) }));`,
      );
      if ('error' in stall) throw new Error(stall.error);
      stalls.push([nodes, stall]);
    }
    console.log(describeGardenStalls(stalls));
  } finally {
    await app.close();
  }
}, 900_000);

it.skipIf(RUNS === 0)('where the 100-node garden\'s time goes (WebKitGTK)', async () => {
  const cold: GardenBreakdown[] = [];
  const warm: GardenBreakdown[] = [];
  for (let run = 0; run < RUNS; run++) {
    const app = await startBenchApp();
    try {
      await app.post('/window/rect', { width: 1400, height: 900 });
      await app.post('/timeouts', { script: 600_000 });
      const breakdown = async (text: string) => {
        const b = await app.executeAsync<GardenBreakdown | { error: string }>(
          `${gardenBreakdownExpression(text)}.then(arguments[0], (e) => arguments[0]({ error: String(e) }));`,
        );
        if ('error' in b) throw new Error(b.error);
        return b;
      };
      cold.push(await breakdown(flowerMapFile(SMALL)));
      // The same map again as another document: the worker and the engine are running.
      warm.push(await breakdown(flowerMapFile(SMALL).replace('\n# ', '\n# Again ')));
    } finally {
      await app.close();
    }
  }
  console.log(describeGardenBreakdown(`${SMALL} nodes, the first garden after the program starts`, cold));
  console.log(describeGardenBreakdown(`${SMALL} nodes, the next garden`, warm));
}, 900_000);
