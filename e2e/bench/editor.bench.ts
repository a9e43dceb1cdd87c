// Benchmark (figures printed, nothing asserted about speed): the editor's
// script time per keystroke and per cursor move (also with focus and
// typewriter modes on), a fold click at 5,000 nodes until the folds settle,
// a find-field keystroke with its marks and count, and "Replace all" of 6,000
// matches, in Chromium and in the real program; and keystrokes into the
// generated outline of 50,000 nodes with the map hidden and in split view,
// at once after a jump to its middle and after reading there for 5 s.
// Also 10 MB files opened from disk (an outline and one line), with the
// longest frame gap, in the real program.
// Run with `npm run bench:editor` (`-- -t outline` for the outline alone,
// `-- -t '10 MB'` for the files).
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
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
import { describeOpenTimings, openTimingsExpression, type OpenTimings } from './openTimings';
import { describeFoldTimings, foldTimingsExpression, type FoldTimings } from './foldTimings';

const FOLD_NODES = 5000;
const FOLD_ROUNDS = 20;
const REPLACE_ROUNDS = 6;
const OUTLINE_NODES = 50000;
const layouts: OutlineLayout[] = ['editor', 'split'];
/** How long the outline is read after the jump before typing: at once, and once its parse has caught up. */
const READ_MS = [300, 5000];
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
      for (const readMs of READ_MS) {
        const text = generateOutline(OUTLINE_NODES);
        const timings = await pageResult<OutlineTimings>(app, outlineTimingsExpression(text, layout, readMs));
        console.log(describeOutlineTimings('the real program (WebKitGTK)', OUTLINE_NODES, layout, timings));
      }
    }
  } finally {
    await app.close();
  }
}, 600_000);

/** Name and text of the large files: an outline and a single line, about 10 MB each. */
function largeFiles(): [string, string][] {
  const word = 'word ';
  return [
    ['a 10 MB outline (250,000 nodes)', generateOutline(250000)],
    ['one 10 MB line', `- ${word.repeat(2_000_000).trimEnd()}\n`],
  ];
}

it('the real program (WebKitGTK), 10 MB files', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'quillora-bench-'));
  const app = await startBenchApp();
  try {
    await app.post('/timeouts', { script: 600_000 });
    for (const [name, text] of largeFiles()) {
      const file = path.join(dir, `${name.replace(/\W+/g, '-')}.md`);
      writeFileSync(file, text);
      const timings = await pageResult<OpenTimings>(app, openTimingsExpression(file, text.slice(0, text.indexOf('\n'))));
      console.log(describeOpenTimings('the real program (WebKitGTK)', name, timings));
    }
  } finally {
    await app.close();
    rmSync(dir, { recursive: true, force: true });
  }
}, 600_000);
