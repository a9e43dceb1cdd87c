// The resident memory of the processes a benchmark started: found below this
// process in the process tree by a word of their command line.
import { readdirSync, readFileSync } from 'node:fs';

function read(file: string): string {
  try {
    return readFileSync(file, 'utf8');
  } catch {
    return '';
  }
}

function parentOf(pid: number): number {
  // The fourth field of stat, after the command name in parentheses.
  const stat = read(`/proc/${pid}/stat`);
  return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
}

function descends(pid: number, ancestor: number): boolean {
  for (let p = pid, steps = 0; p > 1 && steps < 64; p = parentOf(p), steps++) {
    if (p === ancestor) return true;
  }
  return false;
}

/** The resident set size in MB of each process below this one whose command line holds `word`, largest first. */
export function residentMegabytes(word: string): number[] {
  const sizes: number[] = [];
  for (const entry of readdirSync('/proc')) {
    const pid = Number(entry);
    if (!Number.isInteger(pid) || pid === process.pid) continue;
    if (!read(`/proc/${pid}/cmdline`).includes(word) || !descends(pid, process.pid)) continue;
    const rss = /^VmRSS:\s+(\d+) kB/m.exec(read(`/proc/${pid}/status`));
    if (rss) sizes.push(Number(rss[1]) / 1024);
  }
  return sizes.sort((a, b) => b - a);
}
