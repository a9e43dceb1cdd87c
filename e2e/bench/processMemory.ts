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

/** One process's memory: resident and proportional (shared pages divided among their users) sizes in MB. */
export interface ProcessMemory {
  pid: number;
  /** The kernel's name for the process (`/proc/PID/comm`). */
  name: string;
  rss: number;
  /** Null where the kernel does not tell (`smaps_rollup` is missing). */
  pss: number | null;
}

/** The memory of process `pid`, or null when it has ended. */
export function memoryOf(pid: number): ProcessMemory | null {
  const rss = /^VmRSS:\s+(\d+) kB/m.exec(read(`/proc/${pid}/status`));
  if (!rss) return null;
  const pss = /^Pss:\s+(\d+) kB/m.exec(read(`/proc/${pid}/smaps_rollup`));
  return { pid, name: read(`/proc/${pid}/comm`).trim(), rss: Number(rss[1]) / 1024, pss: pss ? Number(pss[1]) / 1024 : null };
}

/** The memory of `pid` and of every process below it, `pid` first. */
export function memoryOfTree(pid: number): ProcessMemory[] {
  const pids = [pid];
  for (const entry of readdirSync('/proc')) {
    const other = Number(entry);
    if (Number.isInteger(other) && other !== pid && descends(other, pid)) pids.push(other);
  }
  return pids.map(memoryOf).filter((m): m is ProcessMemory => m !== null);
}

/** The kind of memory a mapping of `/proc/PID/smaps` holds, by its path. */
function mappingKind(path: string): string {
  if (path === '') return 'anonymous';
  if (path === '[heap]') return 'malloc heap';
  if (path.startsWith('[stack')) return 'stacks';
  if (path.startsWith('/dev/dri') || path.startsWith('/dmabuf') || path.includes('dmabuf')) return 'graphics buffers';
  if (path.startsWith('/memfd:')) return `shared memory (${path.slice(7).replace(/ \(deleted\)$/, '')})`;
  if (path.startsWith('[')) return path;
  if (/\.so(\.|$)/.test(path)) return 'libraries';
  if (path.includes('/fonts/') || /\.(ttf|otf|ttc)$/.test(path)) return 'fonts';
  return 'other files';
}

/** The resident MB of process `pid` by the kind of its mappings, largest first. */
export function mappingBreakdown(pid: number): [string, number][] {
  const kinds = new Map<string, number>();
  let kind = '';
  for (const line of read(`/proc/${pid}/smaps`).split('\n')) {
    const header = /^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \d+\s*(.*)$/.exec(line);
    if (header) {
      kind = mappingKind(header[4]!.trim());
      // JavaScriptCore's compiled code, and the large reservations its heap cages and WebAssembly memories live in.
      if (kind === 'anonymous' && header[3]!.includes('x')) kind = 'anonymous, executable';
      else if (kind === 'anonymous' && parseInt(header[2]!, 16) - parseInt(header[1]!, 16) >= 2 ** 32) kind = 'anonymous, in reservations ≥ 4 GB';
      continue;
    }
    const rss = /^Rss:\s+(\d+) kB/.exec(line);
    if (rss) kinds.set(kind, (kinds.get(kind) ?? 0) + Number(rss[1]) / 1024);
  }
  return [...kinds].sort((a, b) => b[1] - a[1]);
}
