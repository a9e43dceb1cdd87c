#!/usr/bin/env node
// The mind-map layouts' speed: every direction on the generated outline of
// 5,000 nodes (parsed with the document facade, node widths estimated from the
// topics) and on a chain 5,000 deep, in Node and in jsc (WebKit's JavaScript
// engine, as in the webview). Then the same outline opened as a map in
// Chromium and in the real program (e2e/bench/map.bench.ts): mount to first
// fit, a body change from the store until the map shows it, Tab and a drop
// on the map until it shows them, the JS heap and the web process's memory;
// the outline of 50,000 nodes opened by Alt+Q and the views switched, with the
// page's longest stall (e2e/bench/mapOpen.bench.ts);
// and the same outline saved as SVG and PNG (e2e/bench/mapExport.bench.ts):
// time, size, peak memory, the PNG's pixel size at the side and pixel limits
// and whether it came out drawn. Prints figures and the goals they meet; it is not
// a test and fails only when something cannot run.
//
// Usage: npm run bench:map   (the layouts after `make wasm`, or it builds what
// it needs; the pages after `make native`, which builds dist/ and the program)
import { spawnSync } from 'node:child_process';
import { existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { generateOutline } from './bench-outline.mjs';
import { bundleModules, ensureEngineModule, root, run } from './bench-support.mjs';

const out = join(root, 'build/bench-map');
const NODES = 5000;
const GOAL_MS = 16;
const DIRECTIONS = ['left', 'right', 'side', 'down', 'fishbone', 'radial'];

// 1. What runs: the engine module (for the parse), the facade and the layouts as plain ES modules.
ensureEngineModule();
await bundleModules(out, { document: join(root, 'ui/document/index.ts'), layout: join(root, 'ui/mindmap/layout/index.ts') });

// 2. The tree, parsed once here and handed to both engines as JSON.
const doc = await import(pathToFileURL(join(out, 'document.js')).href);
const tree = doc.markdownToMindTree(generateOutline(NODES));
const treeFile = join(out, `tree-${NODES}.json`);
writeFileSync(treeFile, JSON.stringify(tree.nodeData));

// 3. The same measurements in Node and in jsc: median of repeated runs.
const MEASURE = `
const timed = (runs, work) => {
  work();
  const times = [];
  for (let i = 0; i < runs; i++) { const t = now(); work(); times.push(now() - t); }
  times.sort((a, b) => a - b);
  return { median: times[times.length >> 1], best: times[0] };
};
const sizesOf = (root) => {
  const sizes = new Map();
  const stack = [root];
  while (stack.length) {
    const n = stack.pop();
    sizes.set(n.id, { width: Math.min(320, 24 + 7 * n.topic.length), height: n.topic.length > 40 ? 58 : 38 });
    for (const c of n.children) stack.push(c);
  }
  return sizes;
};
const chain = (depth) => {
  const root = { topic: 'n0', id: 'n0', children: [] };
  let node = root;
  for (let i = 1; i < depth; i++) { const c = { topic: 'n' + i, id: 'n' + i, children: [] }; node.children.push(c); node = c; }
  return root;
};
const measure = (layout, outline, directions) => {
  const sizes = sizesOf(outline);
  const deep = chain(${NODES});
  const options = { hGap: 60, vGap: 16, circularDepth: 1, fishboneRunPerRise: layout.fishboneRunFromAngle(60) };
  // Every direction a few times first, so that none is measured while the engine still compiles the shared code.
  for (let i = 0; i < 20; i++) for (const direction of directions) layout.layoutMindTree(outline, direction, sizes, options);
  return directions.map((direction) => ({
    direction,
    nodes: layout.layoutMindTree(outline, direction, sizes, options).nodes.length,
    outline: timed(31, () => layout.layoutMindTree(outline, direction, sizes, options)),
    chain: timed(5, () => layout.layoutMindTree(deep, direction, undefined, options)),
  }));
};`;

const { readFileSync } = await import('node:fs');
const layout = await import(pathToFileURL(join(out, 'layout.js')).href);
const nodeRun = new Function('layout', 'outline', 'directions', 'now', `${MEASURE}\nreturn measure(layout, outline, directions);`);
const nodeFigures = nodeRun(layout, JSON.parse(readFileSync(treeFile, 'utf8')), DIRECTIONS, () => performance.now());

writeFileSync(
  join(out, 'jsc-run.mjs'),
  `// Runs in jsc, which has no console.
globalThis.console ??= { log: print, warn: print, error: print, info: print, debug: () => {} };
const layout = await import('./layout.js');
const now = () => preciseTime() * 1000;
${MEASURE}
print(JSON.stringify(measure(layout, JSON.parse(read(${JSON.stringify(treeFile)})), ${JSON.stringify(DIRECTIONS)})));
`,
);
let jscFigures = null;
try {
  jscFigures = JSON.parse(run('jsc', ['-m', join(out, 'jsc-run.mjs')]).trim().split('\n').pop());
} catch (error) {
  console.error(`jsc did not run: ${error.message}`);
}

// 4. Figures and goals.
const ms = (v) => (v === undefined || v === null ? '–' : `${v.toFixed(2)} ms`);
console.log(`\nMind-map layouts (median and best of repeated runs): the generated outline of ${NODES} nodes, a chain ${NODES} deep\n`);
console.log('direction | outline: Node (best)    jsc (best)        | chain: Node (best)       jsc (best)');
const pair = (t) => (t ? `${ms(t.median)} (${ms(t.best)})` : '–');
DIRECTIONS.forEach((direction, i) => {
  const nf = nodeFigures[i];
  const jf = jscFigures?.[i];
  console.log(
    `${direction.padEnd(9)} | ${pair(nf.outline).padEnd(22)} ${pair(jf?.outline).padEnd(17)} | ${pair(nf.chain).padEnd(24)} ${pair(jf?.chain)}`,
  );
});
console.log(`\nnodes laid out: ${nodeFigures.map((f) => `${f.direction} ${f.nodes}`).join(', ')}\n`);
for (const [i, direction] of DIRECTIONS.entries()) {
  const met = jscFigures !== null && jscFigures[i].outline.median < GOAL_MS;
  console.log(`${met ? 'met    ' : 'MISSED '} ${direction} in jsc under ${GOAL_MS} ms at ${NODES} nodes`);
}

// 5. The map in the pages, under a virtual display of its own.
const missing = ['dist/index.html', 'build/native/host/gtk/quillora-test'].filter((file) => !existsSync(join(root, file)));
if (missing.length > 0) {
  console.log(`\nThe map in Chromium and in the real program: skipped, ${missing.join(' and ')} missing (make native)`);
} else {
  console.log('\nThe map in Chromium and in the real program:');
  const pages = spawnSync(
    'xvfb-run',
    ['-a', '-s', '-screen 0 1600x1000x24', 'dbus-run-session', '--', 'npx', 'vitest', 'run', '--config', 'vitest.bench.config.ts', 'e2e/bench/map.bench.ts', 'e2e/bench/mapOpen.bench.ts', 'e2e/bench/mapExport.bench.ts'],
    { cwd: root, stdio: 'inherit' },
  );
  if (pages.status !== 0) console.error(`the page benchmark ended with ${pages.status ?? pages.signal}`);
}
process.exit(0);
