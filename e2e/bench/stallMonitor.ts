// A frame-gap monitor for page benchmarks: the time between two animation
// frames is the time the page answered nothing (a long task, or a style and
// layout pass that held up the frame). Started before the step under test,
// read after it.

/** What a monitor saw between its start and its read. */
export interface StallFigures {
  /** The longest gap between two frames, ms. */
  longest: number;
  /** How many gaps were longer than 100 ms, and those gaps added up (ms). */
  over100: number;
  over100Total: number;
  frames: number;
  /** The five longest gaps, longest first: [gap, when it ended (ms after the start)]. */
  worst: [number, number][];
}

/**
 * Page source for an expression that makes a monitor: `start()` begins
 * recording frame gaps, `read()` stops and resolves to `StallFigures`.
 * Put it in a page expression as `const stalls = ${stallMonitorSource()};`.
 */
export function stallMonitorSource(): string {
  return `(() => {
    let gaps = [];
    let ends = [];
    let first = 0;
    let last = 0;
    let on = false;
    const tick = (now) => {
      if (!on) return;
      gaps.push(now - last);
      ends.push(now - first);
      last = now;
      requestAnimationFrame(tick);
    };
    return {
      start() {
        gaps = [];
        ends = [];
        on = true;
        first = last = performance.now();
        requestAnimationFrame(tick);
      },
      // One more frame first, so a stall that is still going on when read is counted.
      read() {
        return new Promise((resolve) => requestAnimationFrame((now) => {
          gaps.push(now - last);
          ends.push(now - first);
          on = false;
          const long = gaps.filter((g) => g > 100);
          const worst = gaps.map((g, i) => [g, ends[i]]).sort((a, b) => b[0] - a[0]).slice(0, 5);
          resolve({ longest: Math.max(0, ...gaps), over100: long.length, over100Total: long.reduce((a, b) => a + b, 0), frames: gaps.length, worst });
        }));
      },
    };
  })()`;
}

/** The figures in a few words, with the 100 ms goal. */
export function describeStalls(s: StallFigures): string {
  const goal = s.longest <= 100 ? 'met' : 'MISSED';
  const worst = s.worst.map(([gap, at]) => `${gap.toFixed(0)} ms at ${at.toFixed(0)}`).join(', ');
  return `longest stall ${s.longest.toFixed(0)} ms (goal 100 ms: ${goal}), ${s.over100} over 100 ms (${s.over100Total.toFixed(0)} ms); the longest: ${worst}`;
}
