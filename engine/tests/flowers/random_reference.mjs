// Checks the engine's string hash and seeded generator, through the
// quillora-flora command line given as argument, against an independent
// JavaScript reference (written from the published cyrb53 and Mulberry32).
import { spawnSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

// --- reference --------------------------------------------------------------
const hash = (s) => {
  let h1 = 0xdeadbeef, h2 = 0x41c6ce57;
  for (let i = 0; i < s.length; i++) {
    const c = s.charCodeAt(i);
    h1 = Math.imul(h1 ^ c, 0x9e3779b1); h2 = Math.imul(h2 ^ c, 0x5f356495);
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 0x85ebca6b) ^ Math.imul(h2 ^ (h2 >>> 13), 0xc2b2ae35);
  h2 = Math.imul(h2 ^ (h2 >>> 16), 0x85ebca6b) ^ Math.imul(h1 ^ (h1 >>> 13), 0xc2b2ae35);
  return (h1 ^ h2) >>> 0;
};
const seedOf = (seed) => (typeof seed === "string" ? hash(seed) : seed >>> 0);
const generator = (seed) => {
  const base = seedOf(seed);
  let state = base;
  const next = () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return { base, next, fork: (label) => generator(hash(`${base}/${label}`)) };
};
// ----------------------------------------------------------------------------

const cli = process.argv[2];
const run = (...args) => {
  const r = spawnSync(cli.endsWith(".cjs") ? process.execPath : cli, cli.endsWith(".cjs") ? [cli, ...args] : args,
    { encoding: "utf8" });
  if (r.status !== 0) throw new Error(`${args.join(" ")}: exit ${r.status} ${r.stderr}`);
  return r.stdout;
};
const expected = (g, count) => [`base ${g.base}`, ...Array.from({ length: count }, () => String(g.next()))].join("\n") + "\n";

let failures = 0;
const check = (name, actual, wanted) => {
  if (actual !== wanted) { failures++; console.log(`FAIL ${name}\n  got      ${JSON.stringify(actual)}\n  expected ${JSON.stringify(wanted)}`); }
};

let long = "";
for (let i = 0; long.length < 10240; i++) long += `꽃 ${i} rose🌹 `.repeat(1 + (i % 3));
const texts = ["", "a", "7", "장미🌹", "\ud83c", "x\udc00y", "\udf39\ud83c", long.slice(0, 10240)];
const dir = mkdtempSync(join(tmpdir(), "flora-hash-"));
writeFileSync(join(dir, "texts.json"), JSON.stringify(texts));
check("hash of texts", run("hash", "--json", join(dir, "texts.json")), texts.map((t) => `${hash(t)}\n`).join(""));
check("hash of arguments", run("hash", "장미🌹", "peony"), `${hash("장미🌹")}\n${hash("peony")}\n`);

const seeds = [["--seed", "7", 7], ["--seed-text", "7", "7"], ["--seed", "-1", -1], ["--seed", "4294967295", 4294967295],
  ["--seed", "3.9", 3.9], ["--seed", "NaN", NaN], ["--seed", "inf", Infinity], ["--seed", "1e30", 1e30],
  ["--seed", "-7.5", -7.5], ["--seed-text", "untitled", "untitled"]];
for (const [flag, text, seed] of seeds)
  check(`rng ${flag} ${text}`, run("rng", flag, text, "--count", "12"), expected(generator(seed), 12));
for (const label of ["x", "-1", "petal/3", "꽃"]) {
  const want = expected(generator(42).fork(label), 6);
  check(`fork ${label} at once`, run("rng", "--seed", "42", "--fork", label, "--count", "6"), want);
  check(`fork ${label} after ten draws`, run("rng", "--seed", "42", "--skip", "10", "--fork", label, "--count", "6"), want);
}
check("fork of a fork", run("rng", "--seed-text", "garden", "--fork", "plan", "--fork", "3.2", "--count", "4"),
  expected(generator("garden").fork("plan").fork("3.2"), 4));
// The relations themselves, so a reference slip cannot hide them.
check("7 differs from \"7\"", run("rng", "--seed", "7") !== run("rng", "--seed-text", "7"), true);
check("-1 is 4294967295", run("rng", "--seed", "-1"), run("rng", "--seed", "4294967295"));
check("3.9 is 3", run("rng", "--seed", "3.9"), run("rng", "--seed", "3"));
check("NaN is 0", run("rng", "--seed", "NaN"), run("rng", "--seed", "0"));

console.log(failures ? `${failures} failed` : "all matched");
process.exit(failures ? 1 : 0);
