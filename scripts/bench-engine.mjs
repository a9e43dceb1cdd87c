#!/usr/bin/env node
// The document engine's speed on generated outlines of 5,000 and 50,000
// nodes: the facade's markdownToMindTree (and topic HTML, write-back, and
// the whole document's HTML for copy and print) in
// Node and in jsc (WebKit's JavaScript engine, as in the webview), the
// native engine, and, at 5,000 nodes, the JavaScript syntax-tree toolchain
// (mdast-util-from-markdown with GFM). Prints figures and the goals they
// meet; it is not a test and fails only when something cannot run.
//
// Usage: node scripts/bench-engine.mjs   (after `make wasm`, or it builds what it needs)
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { generateOutline } from './bench-outline.mjs';
import { bundleModules, ensureEngineModule, root, run } from './bench-support.mjs';

const out = join(root, 'build/bench');
const SIZES = [5000, 50000];

// 1. What runs: the engine module, the facade bundled for jsc, the native bench.
ensureEngineModule();
run('cmake', ['-S', 'engine', '-B', 'build/bench-native', '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release']);
run('cmake', ['--build', 'build/bench-native', '--target', 'quillora_engine_bench']);
await bundleModules(out, { document: join(root, 'ui/document/index.ts') });

const files = SIZES.map((n) => {
  const file = join(out, `outline-${n}.md`);
  writeFileSync(file, generateOutline(n));
  return file;
});

// 2. The same measurements in Node and in jsc: median of repeated runs.
const MEASURE = `
const median = (runs, work) => {
  work();
  const times = [];
  for (let i = 0; i < runs; i++) { const t = now(); work(); times.push(now() - t); }
  times.sort((a, b) => a - b);
  return times[times.length >> 1];
};
const measure = (doc, text, runs) => {
  let tree;
  const parseMs = median(runs, () => { tree = doc.markdownToMindTree(text); });
  const topics = [];
  const stack = [tree.nodeData];
  while (stack.length) { const n = stack.pop(); topics.push(n.topic); for (const c of n.children) stack.push(c); }
  const topicHtmlMs = median(runs, () => doc.topicsToHtml(topics));
  const writeMs = median(runs, () => doc.mindTreeToMarkdown(tree.nodeData));
  const documentHtmlMs = median(runs, () => doc.documentHtml(text, false));
  return { nodes: topics.length, parseMs, topicHtmlMs, writeMs, documentHtmlMs };
};`;

const nodeRun = new Function('doc', 'texts', 'now', `${MEASURE}\nreturn texts.map((t, i) => measure(doc, t, i === 0 ? 21 : 7));`);
const { readFileSync } = await import('node:fs');
const texts = files.map((f) => readFileSync(f, 'utf8'));
const doc = await import(pathToFileURL(join(out, 'document.js')).href);
const nodeFigures = nodeRun(doc, texts, () => performance.now());

writeFileSync(
  join(out, 'jsc-run.mjs'),
  `// Runs in jsc, which has no console (nor TextEncoder, which the facade does not need).
globalThis.console ??= { log: print, warn: print, error: print, info: print, debug: () => {} };
const doc = await import('./document.js');
const now = () => preciseTime() * 1000;
${MEASURE}
const texts = ${JSON.stringify(files)}.map((f) => read(f));
print(JSON.stringify(texts.map((t, i) => measure(doc, t, i === 0 ? 21 : 7))));
`,
);
let jscFigures = null;
try {
  jscFigures = JSON.parse(run('jsc', ['-m', join(out, 'jsc-run.mjs')]).trim().split('\n').pop());
} catch (error) {
  console.error(`jsc did not run: ${error.message}`);
}

// 3. The native engine, and the JavaScript toolchain at 5,000 nodes.
const nativeFigures = run(join(root, 'build/bench-native/quillora-engine-bench'), files)
  .trim()
  .split('\n')
  .map((line) => JSON.parse(line));
const { fromMarkdown } = await import('mdast-util-from-markdown');
const { gfm } = await import('micromark-extension-gfm');
const { gfmFromMarkdown } = await import('mdast-util-gfm');
const t0 = performance.now();
fromMarkdown(texts[0], { extensions: [gfm()], mdastExtensions: [gfmFromMarkdown()] });
const toolchainMs = performance.now() - t0;

// 4. Figures and goals.
const ms = (v) => (v === undefined || v === null ? '–' : `${v.toFixed(2)} ms`);
console.log('\nDocument engine, generated outlines (median of repeated runs)\n');
console.log('nodes   bytes     | parse: Node    jsc         native     | topic HTML: Node  jsc        | write: Node   | document HTML: Node  jsc');
SIZES.forEach((n, i) => {
  const nf = nodeFigures[i];
  const jf = jscFigures?.[i];
  const native = nativeFigures[i];
  console.log(
    `${String(nf.nodes).padEnd(7)} ${String(texts[i].length).padEnd(9)} | ${ms(nf.parseMs).padEnd(14)} ${ms(jf?.parseMs).padEnd(11)} ${ms(native.parseMs).padEnd(10)} | ${ms(nf.topicHtmlMs).padEnd(12)} ${ms(jf?.topicHtmlMs).padEnd(10)} | ${ms(nf.writeMs).padEnd(12)} | ${ms(nf.documentHtmlMs).padEnd(19)} ${ms(jf?.documentHtmlMs)}`,
  );
});
console.log(`\nJavaScript toolchain (mdast-util-from-markdown + GFM), 5,000 nodes, one parse: ${ms(toolchainMs)}\n`);
const five = nodeFigures[0];
const goals = [
  ['parse in Node under 20 ms at 5,000 nodes', five.parseMs < 20],
  ['parse in jsc under 40 ms at 5,000 nodes', jscFigures !== null && jscFigures[0].parseMs < 40],
  [`at least 100x faster than the toolchain (${(toolchainMs / five.parseMs).toFixed(0)}x)`, toolchainMs / five.parseMs >= 100],
  [`within 5x of the native parse (${(five.parseMs / nativeFigures[0].parseMs).toFixed(1)}x)`, five.parseMs <= 5 * nativeFigures[0].parseMs],
  ['topic HTML of all topics in Node under 20 ms at 5,000 nodes', five.topicHtmlMs < 20],
  ['document HTML (copy as HTML, print) in jsc under 40 ms at 5,000 nodes', jscFigures !== null && jscFigures[0].documentHtmlMs < 40],
];
for (const [goal, met] of goals) console.log(`${met ? 'met    ' : 'MISSED '} ${goal}`);
process.exit(0);
