// The flower module's timings for the benchmark, as one standalone function
// (it runs in Node and, through its source text, in the real program's page).

export interface FloraCase {
  name: string;
  options: Record<string, unknown>;
}

export interface FloraTiming {
  name: string;
  /** Median of `flora` plus `toDataURL`, in ms. */
  floraMs: number;
  /** Median of `flora` alone, in ms: a band is drawn from its scene and never written as SVG. */
  growMs: number;
  /**
   * Median of `drawScene` of the finished scene at scale 1.5, until its pixels can be read back, in ms: drawn
   * after the frames below, as at the end of a growth (with the paths they kept).
   */
  finishedMs: number;
  /** Median of one growth frame plus `drawScene` at scale 1.5, in ms. */
  frameMs: number;
  /**
   * The same frame until its pixels can be read back (one pixel), in ms: a
   * canvas may only record the calls and paint them later, so this is what
   * the drawing costs in all.
   */
  paintedMs: number;
  ops: number;
  svgBytes: number;
}

/** Three rounds per case (after one warm-up); `context` gives a 2-D context of the drawing's size at 1.5×. */
export function floraTimings(
  flowers: { flora(options: unknown): { toDataURL(): string; frame(t: number): unknown; scene: unknown; stats: { ops: number }; dispose(): void }; drawScene(ctx: unknown, scene: unknown): void },
  cases: FloraCase[],
  context: (width: number, height: number) => { setTransform(...m: number[]): void; getImageData(x: number, y: number, w: number, h: number): unknown },
): FloraTiming[] {
  const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;
  // Every drawing first, then every frame: once canvases have been drawn (and are painted or freed in the
  // background), the engine's calls after them run slower in WebKitGTK.
  const drawings = cases.map(({ options }) => {
    const drawing: number[] = [];
    const growing: number[] = [];
    let ops = 0;
    let svgBytes = 0;
    for (let round = 0; round < 4; round++) {
      const t0 = performance.now();
      const art = flowers.flora(options);
      const tGrown = performance.now();
      const url = art.toDataURL();
      const t1 = performance.now();
      ops = art.stats.ops;
      svgBytes = url.length;
      art.dispose();
      if (round > 0) {
        drawing.push(t1 - t0);
        growing.push(tGrown - t0);
      }
    }
    return { floraMs: median(drawing), growMs: median(growing), ops, svgBytes };
  });
  return cases.map(({ name, options }, i) => {
    const framing: number[] = [];
    const painting: number[] = [];
    const finishing: number[] = [];
    for (let round = 0; round < 4; round++) {
      const art = flowers.flora(options);
      const width = options.width as number;
      const height = options.height as number;
      const ctx = context(Math.round(width * 1.5), Math.round(height * 1.5));
      // Timed is a frame of a running animation: the finished scene has crossed over (once, at the first
      // frame), and the frame before has drawn, keeping the paths of the ops drawn again.
      const scene = art.scene;
      const before = context(Math.round(width * 1.5), Math.round(height * 1.5));
      before.setTransform(1.5, 0, 0, 1.5, 0, 0);
      flowers.drawScene(before, art.frame(0.45));
      const t2 = performance.now();
      ctx.setTransform(1.5, 0, 0, 1.5, 0, 0);
      flowers.drawScene(ctx, art.frame(0.5));
      const t3 = performance.now();
      ctx.getImageData(0, 0, 1, 1);
      const t4 = performance.now();
      const finished = context(Math.round(width * 1.5), Math.round(height * 1.5));
      const t5 = performance.now();
      finished.setTransform(1.5, 0, 0, 1.5, 0, 0);
      flowers.drawScene(finished, scene);
      finished.getImageData(0, 0, 1, 1);
      const t6 = performance.now();
      art.dispose();
      if (round === 0) continue;
      framing.push(t3 - t2);
      painting.push(t4 - t2);
      finishing.push(t6 - t5);
    }
    return { name, ...drawings[i]!, frameMs: median(framing), paintedMs: median(painting), finishedMs: median(finishing) };
  });
}

const text = Array.from({ length: 24 }, (_, k) => ({ x: 40, y: 30 + k * 38, width: 560 + (k % 3) * 60, height: 22 }));
const band = { style: 'tovrel', composition: 'panel', surface: 'transparent', padding: 10, seed: 7 };

/** The drawings the speed goals are set for: bands, a large garden, a margin strip. */
export const FLORA_CASES: FloraCase[] = [
  { name: 'default band 900 × 1000', options: { ...band, width: 900, height: 1000, density: 0.72, bloomSize: 71.3, exclude: text } },
  { name: 'worst band 3800 × 1000', options: { ...band, width: 3800, height: 1000, density: 0.9, bloomSize: 18.4, exclude: text } },
  {
    name: 'garden of 200 blooms',
    options: {
      width: 2400, height: 1600, seed: 'bench', style: 'minhwa', surface: 'transparent', padding: 2, bloomSize: 24, density: 0.7,
      plant: {
        stems: [],
        blooms: Array.from({ length: 200 }, (_, k) => ({ at: [80 + (k % 20) * 115, 80 + Math.floor(k / 20) * 150], radius: 20 + (k % 5) * 3, facing: (k % 7) - 3, flower: k })),
      },
    },
  },
  { name: 'margin strip 260 × 1300', options: { style: 'tovrel', composition: 'margin', surface: 'transparent', width: 260, height: 1300, seed: 3 } },
];

/** The figures as table lines. */
export function describeFloraTimings(where: string, timings: FloraTiming[]): string {
  return timings
    .map((t) => `${where}: ${t.name}: flora + toDataURL ${t.floraMs.toFixed(1)} ms (flora ${t.growMs.toFixed(1)} ms, finished scene drawn ${t.finishedMs.toFixed(1)} ms), frame + drawScene ${t.frameMs.toFixed(2)} ms (${t.paintedMs.toFixed(1)} ms until painted), ${t.ops} ops, ${(t.svgBytes / 1024).toFixed(0)} KB`)
    .join('\n');
}
