// Benchmark (figures printed, nothing asserted about speed): documents of
// very long lines shown as a map, in Chromium and in the real program: two
// 1 MB list items (a three-node map), one 10 MB item and one 10 MB paragraph
// (the root's content), from the switch to the map until its nodes are
// drawn, with the longest gap between frames in that time (the page
// answering nothing). For scale, the time one node takes to lay out a whole
// 1 MB topic, as a node showed it before topics were cut.
// Run by `npm run bench:long-topics`.
import { it } from 'vitest';
import { pageResult, startBenchApp } from './benchApp';
import { startHarness } from '../chromium/harness';

interface Shown {
  /** From the switch to the map until every node is drawn, ms. */
  shown: number;
  /** The longest time between two frames meanwhile, ms. */
  stall: number;
  nodes: number;
  /** The characters the longest drawn node shows. */
  longestShown: number;
}

interface LongTopicFigures {
  cases: [string, Shown][];
  /** One node's layout of a whole 1 MB topic, ms (null when not asked). */
  wholeTopic: number | null;
}

/** Name, lines, characters a line, the lines' marker and the nodes the map draws. */
const CASES: [string, number, number, string, number][] = [
  ['two 1 MB lines', 2, 1_000_000, '- ', 3],
  ['one 10 MB line', 1, 10_000_000, '- ', 2],
  ['one 10 MB paragraph', 1, 10_000_000, '', 1],
];

function figuresExpression(withWhole: boolean): string {
  return `(async (cases, withWhole) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const store = window.__quilloraApp.store;
    const line = (chars, k) => { const word = 'word' + k + ' '; return word.repeat(Math.ceil(chars / word.length)).slice(0, chars).trimEnd(); };
    const out = [];
    let whole = null;
    for (const [name, lines, chars, marker, nodes] of cases) {
      store.getState().setMode('editor');
      store.getState().importDoc('# Start\\n');
      await pause(500);
      const text = Array.from({ length: lines }, (_, k) => marker + line(chars, k)).join('\\n') + '\\n';
      store.getState().importDoc(text);
      for (let i = 0; i < 10; i++) await frame();
      await pause(1000);
      let stall = 0;
      let last = performance.now();
      let watching = true;
      const watch = () => { const now = performance.now(); stall = Math.max(stall, now - last); last = now; if (watching) requestAnimationFrame(watch); };
      requestAnimationFrame(watch);
      const t0 = performance.now();
      store.getState().setMode('mindmap');
      const drawn = () => document.querySelectorAll('.mindmap-host .rf-mind-node').length;
      while (drawn() < nodes) {
        await frame();
        if (performance.now() - t0 > 300000) throw new Error(name + ': the map did not show within five minutes');
      }
      const shown = performance.now() - t0;
      await frame();
      watching = false;
      const bodies = Array.from(document.querySelectorAll('.mindmap-host .rf-mind-node .rf-mind-body'), (b) => (b.textContent || '').length);
      out.push([name, { shown, stall, nodes: drawn(), longestShown: Math.max(...bodies) }]);
      if (withWhole && whole === null && nodes > 1) {
        // One drawn node given the whole topic, laid out once.
        const node = document.querySelector('.mindmap-host .rf-mind-node:not(.root)');
        const copy = node.cloneNode(true);
        copy.querySelector('.rf-mind-body').textContent = line(chars, 0);
        const t = performance.now();
        node.parentElement.appendChild(copy);
        copy.offsetHeight;
        whole = performance.now() - t;
        copy.remove();
      }
    }
    store.getState().setMode('editor');
    store.getState().importDoc('# Start\\n');
    return { cases: out, wholeTopic: whole };
  })(${JSON.stringify(CASES)}, ${withWhole})`;
}

function describe(where: string, f: LongTopicFigures): string {
  return [
    `Long lines as a map in ${where}:`,
    ...f.cases.map(
      ([name, s]) =>
        `  ${name}: map shown ${s.shown.toFixed(0)} ms (goal 2000 ms: ${s.shown < 2000 ? 'met' : 'MISSED'}), ` +
        `longest frame gap ${s.stall.toFixed(0)} ms; ${s.nodes} nodes, the longest shows ${s.longestShown} characters`,
    ),
    f.wholeTopic === null ? '' : `  for scale: one node laying out a whole 1 MB topic ${f.wholeTopic.toFixed(0)} ms`,
  ].join('\n');
}

// WHOLE_TOPIC=1 also times a node laying out a whole 1 MB topic (over a minute in WebKitGTK).
const WHOLE = process.env.WHOLE_TOPIC === '1';

it('Chromium', { timeout: 600_000 }, async () => {
  const harness = await startHarness();
  try {
    const app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    await app.page.setViewportSize({ width: 1400, height: 900 });
    await app.page.waitForFunction(() => window.__quilloraApp !== undefined);
    console.log(describe('Chromium', (await app.page.evaluate(figuresExpression(WHOLE))) as LongTopicFigures));
  } finally {
    await harness.close();
  }
});

it('the real program (WebKitGTK)', { timeout: 900_000 }, async () => {
  const app = await startBenchApp();
  try {
    await app.post('/window/rect', { width: 1400, height: 900 });
    await app.post('/timeouts', { script: 900_000 });
    console.log(describe('the real program (WebKitGTK)', await pageResult<LongTopicFigures>(app, figuresExpression(WHOLE))));
  } finally {
    await app.close();
  }
});
