#!/usr/bin/env node
// The flower engine's speed, native and as WebAssembly under Node: the same
// bench program (engine/bench/flora_bench.cpp) built both ways at -O2, the
// level every flower WebAssembly target links at. Prints the medians side by
// side and the cost of `largest` with 2,000 avoid entries against none (goal:
// at most twice), and for the drawings the interface asks for, the times of
// flora, its SVG data URL and a growth frame, their ops, data URL size and
// peak heap. It is not a test and fails only when something cannot run.
// Then the interface's module (`make wasm`): `flora` with `toDataURL`, and a
// growth frame with `drawScene`, in Node and in the real program (WebKitGTK,
// through WebKitWebDriver under Xvfb; needs `make native` first).
//
// Usage: npm run bench:flora
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { root, run } from './bench-support.mjs';

process.env.NODE_PATH ??= '/usr/share/nodejs';
const nativeDir = 'build/bench-flora-native';
const wasmDir = 'build/bench-flora-wasm';
const jobs = process.env.JOBS ?? '3';

run('cmake', ['-S', 'engine', '-B', nativeDir, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release',
  '-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG', '-DQUILLORA_FLORA_ONLY=ON']);
run('cmake', ['--build', nativeDir, '-j', jobs, '--target', 'quillora_flora_bench']);
run('emcmake', ['cmake', '-S', 'engine', '-B', wasmDir, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release',
  '-DQUILLORA_FLORA_ONLY=ON']);
run('cmake', ['--build', wasmDir, '-j', jobs, '--target', 'quillora_flora_bench_node']);

/** The bench's JSON lines by measurement name. */
const figures = (output) =>
  new Map(output.trim().split('\n').map((line) => JSON.parse(line)).map((f) => [f.name, f]));

const native = figures(run(join(root, nativeDir, 'quillora-flora-bench'), []));
const wasm = figures(run('node', [join(root, wasmDir, 'quillora-flora-bench.cjs')]));

/** Microseconds, with a decimal below 10. */
const micro = (us) => `${us.toFixed(us < 10 ? 1 : 0)} µs`;
const rows = [];
const drawings = [];
for (const [name, n] of native) {
  const w = wasm.get(name);
  if (n.peakHeapBytes !== undefined) {
    drawings.push([name, n, w]);
    continue;
  }
  if (n.medianUs === undefined) {
    rows.push([name, n.ratio.toFixed(2), w ? w.ratio.toFixed(2) : '-', '']);
    continue;
  }
  rows.push([name, micro(n.medianUs), w ? micro(w.medianUs) : '-',
    w ? `${(w.medianUs / n.medianUs).toFixed(2)}×` : '']);
}
const header = ['measurement (median)', 'native', 'WebAssembly (Node)', 'wasm/native'];
const widths = header.map((h, i) => Math.max(h.length, ...rows.map((r) => r[i].length)));
const line = (r) => r.map((c, i) => (i === 0 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join('  ');
console.log(line(header));
for (const r of rows) console.log(line(r));
/** Bytes as MB with one decimal. */
const mb = (bytes) => `${(bytes / 1048576).toFixed(1)} MB`;
for (const [name, n, w] of drawings)
  console.log(`${name}: ${n.ops} ops, data URL ${mb(n.urlBytes)}, peak heap of flora + data URL: native ${mb(n.peakHeapBytes)}, WebAssembly ${w ? mb(w.peakHeapBytes) : '-'}`);
for (const [label, set] of [['native', native], ['WebAssembly', wasm]]) {
  const ratio = set.get('largest cost ratio (goal <= 2)')?.ratio;
  console.log(`largest with 2,000 avoid entries vs none, ${label}: ${ratio?.toFixed(2)}× ${ratio <= 2 ? '(meets the goal)' : '(misses the goal of 2×)'}`);
}

// The interface's module, in Node and in the real program.
run('cmake', ['--build', wasmDir, '-j', jobs, '--target', 'quillora_flora_wasm']);
const program = ['dist/index.html', 'build/native/host/gtk/quillora-test'].filter((f) => !existsSync(join(root, f)));
if (program.length > 0) console.log(`WebKitGTK figures need \`make native\` first (missing: ${program.join(', ')}); Node only:`);
const vitest = ['npx', 'vitest', 'run', '--config', 'vitest.bench.config.ts', 'e2e/bench/flora.bench.ts'];
const output = program.length > 0
  ? run(vitest[0], [...vitest.slice(1), '-t', 'Node'])
  : run('xvfb-run', ['-a', '-s', '-screen 0 1600x1000x24', 'dbus-run-session', '--', ...vitest]);
for (const l of output.split('\n')) if (/ ms, /.test(l)) console.log(l.trim());
