// Benchmark (figures printed, nothing asserted about speed): the generated
// outline of 5,000 nodes as HTML (the page's print article of it) pasted
// through htmlToMarkdown, and the print article itself, in Chromium and in
// the real program. Pastes convert in a worker, so a slow conversion does
// not hold the page. Run by `npm run bench:paste`.
import { it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { pageResult, startBenchApp } from './benchApp';
import { startHarness } from '../chromium/harness';

const NODES = 5000;
const ROUNDS = 5;
const GOAL_MS = 1000;
const text = generateOutline(NODES);

interface PasteTimings {
  htmlKB: number;
  markdownKB: number;
  toMarkdown: number[];
  article: number[];
}

/** A page expression giving the timings of `ROUNDS` conversions and print articles of the outline. */
const timingsExpression = `(async () => {
  const { print, paste } = window.__quilloraApp;
  const text = ${JSON.stringify(text)};
  const html = (await print.documentPrintArticle(text)).innerHTML;
  const timed = async (work) => {
    const times = [];
    for (let i = 0; i < ${ROUNDS}; i++) { const t = performance.now(); await work(); times.push(performance.now() - t); }
    return times.sort((a, b) => a - b);
  };
  let markdown = '';
  const toMarkdown = await timed(async () => { markdown = await paste.htmlToMarkdown(html); });
  const article = await timed(() => print.documentPrintArticle(text));
  return { htmlKB: html.length / 1024, markdownKB: markdown.length / 1024, toMarkdown, article };
})()`;

function describeTimings(where: string, t: PasteTimings): string {
  const median = (times: number[]) => times[times.length >> 1]!;
  const ms = (times: number[]) => `median ${median(times).toFixed(0)} ms, best ${times[0]!.toFixed(0)} ms`;
  return [
    `\n${where}: the outline of ${NODES} nodes, ${t.htmlKB.toFixed(0)} KB of HTML (${ROUNDS} runs)`,
    `  htmlToMarkdown            ${ms(t.toMarkdown)} (${t.markdownKB.toFixed(0)} KB of Markdown)`,
    `  documentPrintArticle      ${ms(t.article)}`,
    `  ${median(t.toMarkdown) < GOAL_MS ? 'met    ' : 'MISSED '} htmlToMarkdown under ${GOAL_MS} ms`,
  ].join('\n');
}

it('Chromium', async () => {
  const harness = await startHarness();
  try {
    const app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    await app.page.waitForFunction(() => window.__quilloraApp !== undefined);
    console.log(describeTimings('Chromium', (await app.page.evaluate(timingsExpression)) as PasteTimings));
  } finally {
    await harness.close();
  }
});

it('the real program (WebKitGTK)', async () => {
  const app = await startBenchApp();
  try {
    const timings = await pageResult<PasteTimings>(app, timingsExpression);
    console.log(describeTimings('the real program (WebKitGTK)', timings));
  } finally {
    await app.close();
  }
});
