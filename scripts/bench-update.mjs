// Benchmark of a self-update: download, verification and installation of a
// 50 MB package from a local https server, by the updater's own code
// (build/native/host/update-bench). Prints the times and the peak memory;
// the goal is a flat memory: the package streams to disk and is hashed in
// pieces, never held whole.
//
//   node scripts/bench-update.mjs [megabytes]
import { execFile, execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';
import { startUpdateServer } from './update-server.mjs';

const repo = fileURLToPath(new URL('..', import.meta.url));
const tool = path.join(repo, 'build', 'native', 'host', 'update-bench');
const megabytes = Number(process.argv[2] ?? 50);
const runs = 3;
const execFileAsync = promisify(execFile);

const scratch = mkdtempSync(path.join(tmpdir(), 'quillora-bench-update-'));

/** Signs a package of `mb` megabytes of random bytes and updates to it `count` times. */
async function measure(server, mb, count) {
  const root = path.join(scratch, 'root');
  // Random bytes do not compress: the package is as large as asked.
  const name = `package-${mb}.gz`;
  const pkg = path.join(root, name);
  writeFileSync(pkg, gzipSync(randomBytes(mb * 1024 * 1024), { level: 1 }));
  execFileSync('minisign', ['-S', '-s', path.join(scratch, 'k.sec'), '-m', pkg, '-x', `${pkg}.minisig`, '-t', 'quillora 9.9.9 linux-x86_64']);
  const signature = readFileSync(`${pkg}.minisig`).toString('base64');
  const pubkey = readFileSync(path.join(scratch, 'k.pub')).toString('base64');
  const results = [];
  for (let i = 0; i < count; i++) {
    const folder = mkdtempSync(path.join(scratch, 'app-'));
    writeFileSync(path.join(folder, 'quillora'), 'old');
    const { stdout } = await execFileAsync(tool, [server.url(`/files/${name}`), signature, pubkey, '9.9.9',
      path.join(folder, 'quillora'), path.join(scratch, 'certs', 'ca.pem')]);
    results.push(JSON.parse(stdout));
  }
  return { size: readFileSync(pkg).length, results };
}

try {
  const root = path.join(scratch, 'root');
  mkdirSync(root);
  execFileSync('minisign', ['-G', '-W', '-p', path.join(scratch, 'k.pub'), '-s', path.join(scratch, 'k.sec')]);
  const server = await startUpdateServer({ root, certs: path.join(scratch, 'certs') });
  const { size, results } = await measure(server, megabytes, runs);
  // The same with a package a tenth the size: a streamed update peaks alike.
  const small = await measure(server, Math.max(1, Math.round(megabytes / 10)), 1);
  await server.close();
  const median = (key) => results.map((r) => r[key]).sort((a, b) => a - b)[Math.floor(results.length / 2)];
  const mb = (size / 1048576).toFixed(1);
  console.log(`package: ${mb} MB gzip, ${runs} runs (medians)`);
  console.log(`download  ${median('downloadS').toFixed(3)} s  (${(size / 1048576 / median('downloadS')).toFixed(0)} MB/s over loopback https)`);
  console.log(`verify    ${median('verifyS').toFixed(3)} s  (BLAKE2b-512 prehash + Ed25519)`);
  console.log(`install   ${median('installS').toFixed(3)} s  (verify again, gunzip, fsync, rename, folder sync)`);
  console.log(`total     ${(median('downloadS') + median('verifyS') + median('installS')).toFixed(3)} s`);
  const peak = Math.max(...results.map((r) => r.peakRssKiB)) / 1024;
  const smallPeak = small.results[0].peakRssKiB / 1024;
  console.log(`peak memory ${peak.toFixed(1)} MB for a ${mb} MB package; ${smallPeak.toFixed(1)} MB for a ${(small.size / 1048576).toFixed(1)} MB one`);
  console.log(`progress: ${results[0].progressEvents} events summing to ${results[0].progressSum} of ${results[0].bytes} bytes`);
  const flat = peak < size / 1048576 / 2 && peak - smallPeak < 4;
  const exact = results.every((r) => r.progressSum === r.bytes && r.bytes === size);
  console.log(`goals: memory flat (peak below half the package, within 4 MB of the small one's): ${flat ? 'met' : 'NOT met'}; progress sum exact: ${exact ? 'met' : 'NOT met'}`);
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
