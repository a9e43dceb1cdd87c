// The virtual display as tests see it: windows by title, focus, depth, and
// the close button of a window manager that is not there.
import { execFileSync } from 'node:child_process';
import { CLOSE_REQUEST_TOOL } from './webdriver';

function run(cmd: string, args: string[]): string {
  return execFileSync(cmd, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
}

/** The X ids of the visible windows whose title matches `pattern` exactly. */
export function windowsTitled(title: string): string[] {
  const escaped = title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  try {
    return run('xdotool', ['search', '--onlyvisible', '--name', `^${escaped}$`]).split('\n').filter(Boolean);
  } catch {
    return []; // xdotool exits 1 when nothing matches
  }
}

/** The one visible window with this title. */
export function windowTitled(title: string): string {
  const ids = windowsTitled(title);
  if (ids.length !== 1) throw new Error(`expected one window titled "${title}", found ${ids.length}`);
  return ids[0]!;
}

/** The title of the window that has the keyboard focus. */
export function focusedTitle(): string {
  return run('xdotool', ['getwindowfocus', 'getwindowname']);
}

/** The X id of the window that has the keyboard focus. */
export function focusedWindow(): string {
  return run('xdotool', ['getwindowfocus']);
}

/** The X ids of every visible window with a title. */
export function visibleWindows(): string[] {
  try {
    return run('xdotool', ['search', '--onlyvisible', '--name', '.']).split('\n').filter(Boolean);
  } catch {
    return [];
  }
}

/** Waits for one window that was not there before, and gives its id. */
export async function newWindow(before: string[]): Promise<string> {
  return waitFor(() => visibleWindows().find((id) => !before.includes(id)), 5000, 'a new window');
}

/** The colour depth of a window ("Depth: 32" for one with an alpha channel). */
export function depthOf(id: string): number {
  const match = /Depth:\s+(\d+)/.exec(run('xwininfo', ['-id', id]));
  return Number(match?.[1]);
}

export function resize(id: string, width: number, height: number): void {
  run('xdotool', ['windowsize', id, String(width), String(height)]);
}

/** Presses the window's close button, as a window manager would. */
export function requestClose(id: string): void {
  run(CLOSE_REQUEST_TOOL, [id]);
}

/** Polls `check` until it gives something truthy, or fails after `ms`. */
export async function waitFor<T>(
  check: () => T | Promise<T>,
  ms = 5000,
  what = 'the condition',
): Promise<Exclude<T, null | undefined | false | '' | 0>> {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value as Exclude<T, null | undefined | false | '' | 0>;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

/** The process that owns a window. */
export function pidOf(id: string): number {
  return Number(run('xdotool', ['getwindowpid', id]));
}

/** The window's position and size on the screen. */
export function geometryOf(id: string): { x: number; y: number; width: number; height: number } {
  const out = run('xdotool', ['getwindowgeometry', '--shell', id]);
  const field = (name: string) => Number(new RegExp(`^${name}=(-?\\d+)$`, 'm').exec(out)?.[1]);
  return { x: field('X'), y: field('Y'), width: field('WIDTH'), height: field('HEIGHT') };
}

type Point = { x: number; y: number };

/** Drags with the first mouse button through the given screen points, in steps. */
export async function dragPointer(...points: Point[]): Promise<void> {
  const pause = () => new Promise((r) => setTimeout(r, 60));
  const move = (p: Point) => run('xdotool', ['mousemove', String(Math.round(p.x)), String(Math.round(p.y))]);
  move(points[0]!);
  await pause();
  run('xdotool', ['mousedown', '1']);
  for (let k = 1; k < points.length; k++) {
    const from = points[k - 1]!;
    const to = points[k]!;
    for (let i = 1; i <= 10; i++) {
      move({ x: from.x + ((to.x - from.x) * i) / 10, y: from.y + ((to.y - from.y) * i) / 10 });
      await pause();
    }
  }
  const last = points[points.length - 1]!;
  move({ x: last.x + 3, y: last.y + 3 });
  await pause();
  run('xdotool', ['mouseup', '1']);
}
