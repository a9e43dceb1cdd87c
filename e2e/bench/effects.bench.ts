// Benchmark (figures printed, nothing asserted about speed): the background
// effects in the real program (WebKitGTK) in a 1920 × 1080 window. For each
// effect, the interface thread's time per animation frame and the processor
// share of the program and its web process; for sunlight, the share its
// animated filter takes (the same overlay measured without the filter).
// Run by `npm run bench:effects`.
import path from 'node:path';
import { it } from 'vitest';
import { TEST_BINARY, type Session } from '../app/webdriver';
import { startBenchApp } from './benchApp';
import { chooseEffect, readFrameProbe, resetFrameProbe, type FrameFigures } from './effectTimings';
import { processesBelow, processorSeconds } from './processMemory';

const WIDTH = 1920;
const HEIGHT = 1080;
/** Time for an effect to settle before it is measured, and the measuring window, ms. */
const SETTLE_MS = 1500;
const WINDOW_MS = 6000;
/** Time for the page's own start-up work to end before anything is measured, ms. */
const STARTUP_MS = 5000;

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

interface Scenario {
  name: string;
  effect: string;
  amount: number;
  css?: string;
}

const sunlight: Scenario = { name: 'sunlight', effect: 'sunlight', amount: 4 };
const bareSunlight: Scenario = { ...sunlight, name: 'sunlight without its filter', css: '.sun-dapple { filter: none !important; }' };
/** Turns of the sunlight overlay with and without its filter. */
const FILTER_TURNS = 3;

const median = (values: readonly number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

const scenarios: Scenario[] = [
  { name: 'snow, amount 10', effect: 'snow', amount: 10 },
  { name: 'waves, amount 4', effect: 'waves', amount: 4 },
  { name: 'waves, amount 10', effect: 'waves', amount: 10 },
  sunlight,
  bareSunlight,
  // Last, when the start-up work of the page has long settled.
  { name: 'no effect', effect: 'none', amount: 4 },
];

interface Measured {
  frames: FrameFigures;
  /** Processor share, percent of one core, of the program and of its web process. */
  program: number;
  web: number;
}

async function measure(app: Session, scenario: Scenario, program: number[], web: number[]): Promise<Measured> {
  await app.executeAsync(chooseEffect(scenario.effect, scenario.amount, scenario.css));
  await sleep(SETTLE_MS);
  await app.executeAsync(resetFrameProbe);
  const start = [processorSeconds(program), processorSeconds(web), performance.now()] as const;
  await sleep(WINDOW_MS);
  const end = [processorSeconds(program), processorSeconds(web), performance.now()] as const;
  const frames = await app.executeAsync<FrameFigures>(readFrameProbe);
  const seconds = (end[2] - start[2]) / 1000;
  return { frames, program: ((end[0] - start[0]) / seconds) * 100, web: ((end[1] - start[1]) / seconds) * 100 };
}

const fixed = (n: number, digits = 1) => n.toFixed(digits);

it('the background effects in the real program (WebKitGTK)', async () => {
  const app = await startBenchApp();
  try {
    await app.post('/window/rect', { width: WIDTH, height: HEIGHT });
    await app.post('/timeouts', { script: 60_000 });
    const program = processesBelow(path.basename(TEST_BINARY));
    const web = processesBelow('WebKitWebProcess');
    await app.executeAsync(resetFrameProbe);
    await sleep(STARTUP_MS);
    console.log(`effects in the real program (WebKitGTK): ${WINDOW_MS / 1000} s per effect`);
    const results = new Map<string, Measured>();
    for (const scenario of scenarios) {
      const m = await measure(app, scenario, program, web);
      results.set(scenario.name, m);
      const { frames } = m;
      const shown = frames.readout ? ` ${JSON.stringify(frames.readout)}` : '';
      const thread =
        frames.frames === 0
          ? 'no script per frame'
          : `${frames.frames} frames (${fixed(frames.frames / (WINDOW_MS / 1000))} per s), ` +
            `interface thread ${fixed(frames.medianMs, 2)} ms per frame (median), ${fixed(frames.p95Ms, 2)} ms (95th percentile)`;
      console.log(`  ${scenario.name} in ${frames.view.join(' × ')}${shown}: ${thread}; processor: program ${fixed(m.program)} %, web process ${fixed(m.web)} %`);
    }
    // The filter's share: the overlay with and without it, in turns, so that a change in the machine's load
    // falls on both alike; medians of the turns.
    const total = (m: Measured) => m.program + m.web;
    const withFilter: number[] = [];
    const without: number[] = [];
    for (let turn = 0; turn < FILTER_TURNS; turn++) {
      withFilter.push(total(await measure(app, sunlight, program, web)));
      without.push(total(await measure(app, bareSunlight, program, web)));
    }
    const sun = median(withFilter);
    const filter = sun - median(without);
    const idle = total(results.get('no effect')!);
    console.log(
      `  sunlight's animated filter (median of ${FILTER_TURNS} turns each): ${fixed(filter)} % of one core of ${fixed(sun)} % for the whole overlay ` +
        `(${fixed(sun > 0 ? (filter / sun) * 100 : 0)} % of the overlay's cost; the overlay above no effect: ${fixed(sun - idle)} %)`,
    );
  } finally {
    await app.close();
  }
});
