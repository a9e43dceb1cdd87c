// Adds up the results of every suite into one closing line.
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

const dir = process.argv[2];
let passed = 0;
let failed = 0;
const notes = [];

const statuses = Object.fromEntries(
  readdirSync(dir)
    .filter((f) => f.endsWith('.status'))
    .map((f) => [f.slice(0, -'.status'.length), readFileSync(join(dir, f), 'utf8').trim()]),
);

function countJunit(file) {
  const xml = readFileSync(file, 'utf8');
  const cases = xml.match(/<testcase\b[\s\S]*?(?:\/>|<\/testcase>)/g) ?? [];
  let p = 0;
  let f = 0;
  for (const c of cases) {
    const head = c.slice(0, c.indexOf('>'));
    if (/status="(?:notrun|disabled)"/.test(head) || /<skipped/.test(c)) continue;
    if (/<failure|<error/.test(c) || /status="fail/.test(head)) f++;
    else p++;
  }
  return [p, f];
}

function countVitest(file) {
  const report = JSON.parse(readFileSync(file, 'utf8'));
  // Files that failed to load count as failures too.
  const broken = (report.testResults ?? []).filter((r) => r.status === 'failed' && r.assertionResults.length === 0);
  return [report.numPassedTests, report.numFailedTests + broken.length];
}

const reports = {
  ctest: ['ctest.xml', countJunit],
  'vitest-unit': ['vitest-unit.json', countVitest],
  'vitest-chromium': ['vitest-chromium.json', countVitest],
  'vitest-app': ['vitest-app.json', countVitest],
};

for (const [suite, status] of Object.entries(statuses)) {
  const entry = reports[suite];
  const file = entry && join(dir, entry[0]);
  if (entry && existsSync(file)) {
    const [p, f] = entry[1](file);
    passed += p;
    failed += f;
    if (status !== 'ok' && f === 0) {
      failed += 1;
      notes.push(`${suite}: the run failed outside its tests`);
    }
  } else if (status === 'ok') {
    passed += 1;
  } else {
    failed += 1;
    notes.push(`${suite}: failed`);
  }
}

for (const n of notes) console.log(n);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
