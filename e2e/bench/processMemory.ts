// The resident memory and processor time of the processes a benchmark
// started: found below this process in the process tree by a word of their
// command line.
import { readdirSync, readFileSync } from 'node:fs';

/** The kernel's clock ticks per second (USER_HZ), 100 on Linux for x86. */
const CLOCK_TICKS = 100;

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

/** The ids of the processes below this one whose command line holds `word`. */
export function processesBelow(word: string): number[] {
  const found: number[] = [];
  for (const entry of readdirSync('/proc')) {
    const pid = Number(entry);
    if (!Number.isInteger(pid) || pid === process.pid) continue;
    if (read(`/proc/${pid}/cmdline`).includes(word) && descends(pid, process.pid)) found.push(pid);
  }
  return found;
}

/** The resident set size in MB of each process below this one whose command line holds `word`, largest first. */
export function residentMegabytes(word: string): number[] {
  const sizes: number[] = [];
  for (const pid of processesBelow(word)) {
    const rss = /^VmRSS:\s+(\d+) kB/m.exec(read(`/proc/${pid}/status`));
    if (rss) sizes.push(Number(rss[1]) / 1024);
  }
  return sizes.sort((a, b) => b - a);
}

/** The processor time, in seconds, that the processes `pids` have used so far (user and system). */
export function processorSeconds(pids: readonly number[]): number {
  let ticks = 0;
  for (const pid of pids) {
    const stat = read(`/proc/${pid}/stat`);
    if (!stat) continue;
    // Fields 14 and 15 (utime, stime) counted from the one after the command name.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    ticks += Number(fields[11]) + Number(fields[12]);
  }
  return ticks / CLOCK_TICKS;
}
