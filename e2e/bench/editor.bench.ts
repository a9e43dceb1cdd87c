// Benchmark (figures printed, nothing asserted about speed): the editor's
// script time per keystroke and per cursor move (also with focus and
// typewriter modes on), a fold click at 5,000 nodes until the folds settle,
// a find-field keystroke with its marks and count, and "Replace all" of 6,000
// matches, in Chromium and in the real program; and keystrokes into the
// generated outline of 50,000 nodes with the map hidden and in split view.
// Run with `npm run bench:editor` (`-- -t outline` for the outline alone).
import { it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { startHarness } from '../chromium/harness';
import { pageResult, startBenchApp } from './benchApp';
import {
  describeOutlineTimings,
  describeTimings,
  longDocument,
  outlineTimingsExpression,
  timingsExpression,
  type EditorModes,
  type OutlineLayout,
  type OutlineTimings,
  type Timings,
} from './editorTimings';
import {
  describeFindTimings,
  describeReplaceAllTimings,
  findTimingsExpression,
  replaceAllDocument,
  replaceAllTimingsExpression,
  type FindTiming,
  type ReplaceAllTimings,
} from './findTimings';
import { describeFoldTimings, foldTimingsExpression, type FoldTimings } from './foldTimings';

const FOLD_NODES = 5000;
const FOLD_ROUNDS = 20;
const REPLACE_ROUNDS = 6;
const OUTLINE_NODES = 50000;
const layouts: OutlineLayout[] = ['editor', 'split'];
const runs: Array<[string, EditorModes]> = [
  ['', {}],
  [', focus and typewriter on', { focus: true, typewriter: true }],
];

it('Chromium', async () => {
  const harness = await startHarness();
  try {
    const app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    await app.page.waitForFunction(() => window.__quilloraApp !== undefined);
    for (const [label, modes] of runs) {
      const timings = (await app.page.evaluate(timingsExpression(longDocument(), modes))) as Timings;
      console.log(describeTimings(`Chromium${label}`, timings));
    }
    const folds = (await app.page.evaluate(foldTimingsExpression(generateOutline(FOLD_NODES), FOLD_ROUNDS))) as FoldTimings;
    console.log(describeFoldTimings('Chromium', FOLD_NODES, folds));
    const finds = (await app.page.evaluate(findTimingsExpression(longDocument()))) as FindTiming[];
    console.log(describeFindTimings('Chromium', finds));
    const replaced = (await app.page.evaluate(replaceAllTimingsExpression(replaceAllDocument(), REPLACE_ROUNDS))) as ReplaceAllTimings;
    console.log(describeReplaceAllTimings('Chromium', replaced));
  } finally {
    await harness.close();
  }
});

it('the real program (WebKitGTK)', async () => {
  const app = await startBenchApp();
  try {
    for (const [label, modes] of runs) {
      const timings = await app.executeAsync<Timings>(`${timingsExpression(longDocument(), modes)}.then(arguments[0]);`);
      console.log(describeTimings(`the real program (WebKitGTK)${label}`, timings));
    }
    const folds = await app.executeAsync<FoldTimings>(`${foldTimingsExpression(generateOutline(FOLD_NODES), FOLD_ROUNDS)}.then(arguments[0]);`);
    console.log(describeFoldTimings('the real program (WebKitGTK)', FOLD_NODES, folds));
    const finds = await app.executeAsync<FindTiming[]>(`${findTimingsExpression(longDocument())}.then(arguments[0]);`);
    console.log(describeFindTimings('the real program (WebKitGTK)', finds));
    const replaced = await app.executeAsync<ReplaceAllTimings>(`${replaceAllTimingsExpression(replaceAllDocument(), REPLACE_ROUNDS)}.then(arguments[0]);`);
    console.log(describeReplaceAllTimings('the real program (WebKitGTK)', replaced));
  } finally {
    await app.close();
  }
});

it('Chromium, the large outline', async () => {
  const harness = await startHarness();
  try {
    const app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    await app.page.waitForFunction(() => window.__quilloraApp !== undefined);
    for (const layout of layouts) {
      const text = generateOutline(OUTLINE_NODES);
      const timings = (await app.page.evaluate(outlineTimingsExpression(text, layout))) as OutlineTimings;
      console.log(describeOutlineTimings('Chromium', OUTLINE_NODES, layout, timings));
    }
  } finally {
    await harness.close();
  }
}, 600_000);

it('the real program (WebKitGTK), the large outline', async () => {
  const app = await startBenchApp();
  try {
    await app.post('/timeouts', { script: 600_000 });
    for (const layout of layouts) {
      const text = generateOutline(OUTLINE_NODES);
      const timings = await pageResult<OutlineTimings>(app, outlineTimingsExpression(text, layout));
      console.log(describeOutlineTimings('the real program (WebKitGTK)', OUTLINE_NODES, layout, timings));
    }
  } finally {
    await app.close();
  }
}, 600_000);
