// What the garden benchmark measures in the program's page: a flower map
// opened until its garden has settled (the time from the last change of the
// drawn nodes to the garden shown), the page's stalls when a new garden
// arrives, and the frames drawn while a flower map is dragged and zoomed.
import { generateOutline } from '../../scripts/bench-outline.mjs';
import type { GardenParts } from '../../ui/flowers/gardenProtocol';
import type { GardenNodeBox } from '../../ui/mindmap/flowers/anchors';
import { buildGardenPlan, GARDEN_LIMITS, type MindGardenPlan } from '../../ui/mindmap/flowers/plan';
import { describeStalls, stallMonitorSource, type StallFigures } from './stallMonitor';

/** The outline of `nodes` nodes as a file that opens as a flower map. */
export function flowerMapFile(nodes: number): string {
  return `---\nmindmap-plugin: basic\nmindmap_flora: true\n---\n\n${generateOutline(nodes)}`;
}

/**
 * An expression that opens `text` and resolves, once neither the nodes nor
 * the garden have changed for 3 s, to the settled garden's figures: ms from
 * the last change of the node layer before it to its image decoded, and its
 * URL's length; also how many gardens were shown on the way.
 */
export function gardenShownExpression(text: string): string {
  return `(async (text) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const store = window.__quilloraApp.store;
    store.getState().importDoc('# Start\\n');
    await new Promise((r) => setTimeout(r, 500));
    let lastNodeChange = performance.now();
    let shown = null;
    let lastSrc = null;
    let lastGarden = 0;
    let gardens = 0;
    let watched = null;
    const onNodes = new MutationObserver(() => (lastNodeChange = performance.now()));
    // A map beyond the garden's limits says so once and shows none.
    let refused = false;
    const warn = console.warn;
    console.warn = (...args) => {
      if (String(args[0]).startsWith('flower garden left out')) refused = true;
      warn.apply(console, args);
    };
    const t0 = performance.now();
    store.getState().importDoc(text);
    for (;;) {
      await frame();
      const now = performance.now();
      const layer = document.querySelector('.mindmap-host .react-flow__nodes');
      if (layer && layer !== watched) {
        onNodes.disconnect();
        onNodes.observe(layer, { subtree: true, childList: true, attributes: true, characterData: true });
        watched = layer;
        lastNodeChange = now;
      }
      const img = document.querySelector('.mindmap-host img.rf-garden');
      const src = img ? img.getAttribute('src') : null;
      if (src && src !== lastSrc) {
        lastSrc = src;
        const changed = lastNodeChange;
        await img.decode().catch(() => {});
        // The first garden after the map's last change counts; a sharper one drawn later does not.
        if (!shown || shown.changed !== changed) shown = { src, afterChange: performance.now() - changed, at: performance.now(), changed };
        lastGarden = performance.now();
        gardens++;
      }
      const quietSince = Math.max(lastNodeChange, shown ? lastGarden : t0);
      if ((shown || refused) && now - quietSince > 3000) break;
      if (now - t0 > 300000) throw new Error(shown ? 'the map never settled' : 'no garden within five minutes');
    }
    onNodes.disconnect();
    console.warn = warn;
    if (!shown || refused) return { afterChange: null, urlLength: 0, gardens, refused: true };
    const worker = window.__quilloraApp.gardenWorkerTimes().at(-1) ?? null;
    return { afterChange: shown.afterChange, urlLength: shown.src.length, gardens, refused: false, changedAt: shown.changed, shownAt: shown.at, worker };
  })(${JSON.stringify(text)})`;
}

export interface GardenShown {
  /** Null when the map was beyond the garden's limits and showed none. */
  afterChange: number | null;
  urlLength: number;
  gardens: number;
  refused: boolean;
  /** performance.now() of the last node change before the garden, and of the garden decoded. */
  changedAt?: number;
  shownAt?: number;
  /** The garden worker's times for the last raster it drew. */
  worker?: GardenParts | null;
}

/** One printed block: for each map size, the garden shown after the map's last change, with the goal at 200 nodes. */
export function describeGardenTimings(where: string, maps: [number, GardenShown][]): string {
  const lines = [`Flower mode in ${where}, the garden shown after the rest of the map (its last node change):`];
  for (const [nodes, t] of maps) {
    if (t.afterChange === null) {
      lines.push(`  ${nodes} nodes: no garden (the map is beyond the garden's limits: ${GARDEN_LIMITS.blooms} blooms, ${GARDEN_LIMITS.side} px a side)`);
      continue;
    }
    const goal = nodes === 200 ? ` (goal 1000 ms: ${t.afterChange <= 1000 ? 'met' : 'MISSED'})` : '';
    const w = t.worker;
    const worker = w ? `; the worker's last raster: growing ${w.grow.toFixed(0)} ms, scene ${w.scene.toFixed(0)} ms, drawing ${w.draw.toFixed(0)} ms, PNG ${w.encode.toFixed(0)} ms` : '';
    lines.push(`  ${nodes} nodes: ${t.afterChange.toFixed(0)} ms${goal}; ${t.gardens} garden(s) shown while the map settled${worker}`);
  }
  return lines.join('\n');
}

/** How long the page stops drawing frames once a new garden arrives (ms). */
export interface GardenStall {
  /** From the edit to the new garden's image set. */
  arrival: number;
  /** The longest gap between two animation frames from the image set on, and all gaps over 50 ms added up. */
  longest: number;
  total: number;
  /** The frame gaps from the edit to 3 s after the image set: the map's own rebuild included. */
  whole: StallFigures;
}

/**
 * An expression resolving to a `GardenStall` for `text`, already open as a
 * flower map with its garden shown: the document is replaced by itself with
 * one heading renamed, which asks for a new garden, and the page's animation
 * frames are watched until 3 s after the new image is set.
 */
export function gardenStallExpression(text: string): string {
  return `(async (text) => {
    const gaps = [];
    let last = performance.now();
    let watching = true;
    const tick = () => {
      const now = performance.now();
      gaps.push([now - last, now]);
      last = now;
      if (watching) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    const whole = ${stallMonitorSource()};
    const src = () => document.querySelector('.mindmap-host img.rf-garden')?.getAttribute('src') ?? null;
    await new Promise((r) => setTimeout(r, 1000));
    const before = src();
    whole.start();
    const edited = performance.now();
    window.__quilloraApp.store.getState().importDoc(text.replace('\\n# ', '\\n# Renamed '));
    let arrived = null;
    while (arrived === null && performance.now() - edited < 300000) {
      await new Promise((r) => setTimeout(r, 20));
      const now = src();
      if (now && now !== before) arrived = performance.now();
    }
    await new Promise((r) => setTimeout(r, 3000));
    watching = false;
    const wholeFigures = await whole.read();
    if (arrived === null) throw new Error('no new garden within five minutes');
    const after = gaps.filter(([, at]) => at > arrived).map(([gap]) => gap);
    return { arrival: arrived - edited, longest: Math.max(0, ...after), total: after.filter((g) => g > 50).reduce((a, b) => a + b, 0), whole: wholeFigures };
  })(${JSON.stringify(text)})`;
}

/** One printed line per map size. */
export function describeGardenStalls(stalls: [number, GardenStall][]): string {
  return [
    "The page's longest stall once a new garden arrives (a heading renamed; goal 100 ms):",
    ...stalls.map(
      ([nodes, s]) =>
        `  ${nodes} nodes: garden set ${s.arrival.toFixed(0)} ms after the edit; then no frame for up to ${s.longest.toFixed(0)} ms ` +
        `(goal: ${s.longest <= 100 ? 'met' : 'MISSED'}), ${s.total.toFixed(0)} ms in gaps over 50 ms; ` +
        `from the edit on, the map's rebuild included: ${describeStalls(s.whole)}`,
    ),
  ].join('\n');
}

/**
 * An expression that starts counting the page's animation frames and
 * resolves to a point of the map's empty pane, in page pixels, with the
 * page's inner height (to place it on the screen) and the viewport's
 * transform; `panFramesExpression` reads the count.
 */
export const startPanWatchExpression = `(async () => {
  const host = document.querySelector('.mindmap-host').getBoundingClientRect();
  let point = null;
  for (let y = host.top + 60; y < host.bottom - 200 && !point; y += 20)
    for (let x = host.left + 100; x < host.right - 500 && !point; x += 20)
      if (document.elementFromPoint(x, y)?.classList.contains('react-flow__pane')) point = { x, y };
  if (!point) throw new Error('no empty pane to drag');
  window.__panGaps = [];
  let last = performance.now();
  // A watch started later stops this one.
  const watch = (window.__panWatch = (window.__panWatch || 0) + 1);
  const tick = () => {
    if (window.__panWatch !== watch) return;
    const now = performance.now();
    window.__panGaps.push(now - last);
    last = now;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  return { ...point, innerHeight, transform: document.querySelector('.react-flow__viewport').style.transform };
})()`;

/** What the page drew while the map was dragged or zoomed. */
export interface PanFrames {
  frames: number;
  longest: number;
  over50: number;
  /** The viewport moved. */
  moved: boolean;
}

/** An expression resolving to the frames counted since `startPanWatchExpression`, given the viewport's transform before. */
export function panFramesExpression(before: string): string {
  return `(async () => {
    window.__panWatch++;
    const gaps = window.__panGaps.slice(1);
    return { frames: gaps.length, longest: Math.max(0, ...gaps), over50: gaps.filter((g) => g > 50).length,
      moved: document.querySelector('.react-flow__viewport').style.transform !== ${JSON.stringify(before)} };
  })()`;
}

/** The page's frame gaps once a garden image of a plan is shown, as a raster (as the map shows it) and as an SVG (as it was shown before). */
export interface ArrivalStalls {
  raster: StallFigures;
  svg: StallFigures;
}

/**
 * An expression resolving to `ArrivalStalls` for `plan` drawn by the page's
 * garden worker: each picture is put under the page (decoded first, as the
 * map does for a raster) at `zoom`, and the frames are watched for 2 s.
 */
export function arrivalStallsExpression(plan: object, zoom: number): string {
  return `(async (plan, zoom) => {
    const render = window.__quilloraApp.createGardenRenderer('tovrel', 'bench');
    const show = async (url, decodeFirst) => {
      const img = new Image();
      Object.assign(img.style, { position: 'absolute', left: '0', top: '0', width: plan.width + 'px', height: plan.height + 'px',
        transform: 'scale(' + zoom + ')', transformOrigin: '0 0', zIndex: '-1', pointerEvents: 'none' });
      const stalls = ${stallMonitorSource()};
      stalls.start();
      img.src = url;
      if (decodeFirst) await img.decode().catch(() => {});
      document.body.append(img);
      await new Promise((r) => setTimeout(r, 2000));
      const figures = await stalls.read();
      img.remove();
      return figures;
    };
    const raster = await render(plan, { raster: Math.min(1, 2 ** Math.ceil(Math.log2(zoom))) });
    const svg = await render(plan, 'svg');
    if (!raster || !svg) throw new Error('no garden drawn');
    await new Promise((r) => setTimeout(r, 1000));
    const out = { raster: await show(raster, true), svg: await show(svg, false) };
    URL.revokeObjectURL(raster);
    return out;
  })(${JSON.stringify(plan)}, ${zoom})`;
}

/**
 * The garden plan of a side-layout map of `nodes` nodes shaped like the
 * generated outline: sections on both sides of the root, each with three
 * items of one child, in rows 60 px apart.
 */
export function sideMapPlan(nodes: number): MindGardenPlan {
  const boxes: GardenNodeBox[] = [{ id: 'r', parentId: null, x: -100, y: 0, width: 200, height: 90, depth: 0, branchIndex: -1, flowerSide: 'top' }];
  const rows = [0, 0];
  for (let s = 0; boxes.length < nodes; s++) {
    const side = s % 2;
    const right = side === 0;
    const flowerSide = right ? 'left' : 'right';
    const y = (row: number) => row * 60 - 3000;
    boxes.push({ id: `s${s}`, parentId: 'r', x: right ? 300 : -600, y: y(rows[side]!), width: 300, height: 34, depth: 1, branchIndex: s, flowerSide });
    for (let i = 0; i < 3 && boxes.length < nodes; i++) {
      const at = y(rows[side]! + i);
      boxes.push({ id: `s${s}i${i}`, parentId: `s${s}`, x: right ? 750 : -1050, y: at, width: 300, height: 30, depth: 2, branchIndex: s, flowerSide });
      if (boxes.length < nodes) boxes.push({ id: `s${s}c${i}`, parentId: `s${s}i${i}`, x: right ? 1200 : -1500, y: at, width: 300, height: 30, depth: 3, branchIndex: s, flowerSide });
    }
    rows[side]! += 3.6;
  }
  return buildGardenPlan(boxes)!;
}

/** One printed line per plan size. */
export function describeArrivalStalls(stalls: [number, ArrivalStalls][]): string {
  return [
    'A garden image put on the page (frames watched for 2 s; goal 100 ms), as the map shows it now and as it did before:',
    ...stalls.map(([nodes, s]) => `  ${nodes} nodes: raster ${describeStalls(s.raster)}\n  ${' '.repeat(String(nodes).length)}         SVG    ${describeStalls(s.svg)}`),
  ].join('\n');
}
