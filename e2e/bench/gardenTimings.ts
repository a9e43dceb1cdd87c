// What the garden benchmark measures in the program's page: a flower map
// opened until its garden has settled (the time from the last change of the
// drawn nodes to the garden shown, and the data URL's size), and one
// garden plan drawn by the page's garden worker.
import { generateOutline } from '../../scripts/bench-outline.mjs';
import type { GardenNodeBox } from '../../ui/mindmap/flowers/anchors';
import { buildGardenPlan, GARDEN_LIMITS, type MindGardenPlan } from '../../ui/mindmap/flowers/plan';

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
      if (src && (!shown || shown.src !== src)) {
        const changed = lastNodeChange;
        await img.decode().catch(() => {});
        shown = { src, afterChange: performance.now() - changed, at: performance.now(), changed };
        gardens++;
      }
      const quietSince = Math.max(lastNodeChange, shown ? shown.at : t0);
      if ((shown || refused) && now - quietSince > 3000) break;
      if (now - t0 > 120000) throw new Error(shown ? 'the map never settled' : 'no garden within two minutes');
    }
    onNodes.disconnect();
    console.warn = warn;
    if (!shown || refused) return { afterChange: null, urlLength: 0, gardens, refused: true };
    return { afterChange: shown.afterChange, urlLength: shown.src.length, gardens, refused: false, changedAt: shown.changed, shownAt: shown.at };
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
}

/**
 * The largest garden the map asks for under `limits`: as many blooms as
 * allowed, a root and its children in two rows along the longest side allowed.
 */
export function largestGardenPlan(limits: { blooms: number; side: number } = GARDEN_LIMITS): MindGardenPlan {
  const columns = Math.ceil(limits.blooms / 2);
  // The plan is the nodes' box plus 170 px each way.
  const length = limits.side - 170;
  const [width, height] = [100, 30];
  const boxes: GardenNodeBox[] = [];
  const centre = Math.floor(limits.blooms / 2);
  for (let k = 0; k < limits.blooms; k++) {
    const x = Math.round(((k % columns) * (length - width)) / (columns - 1));
    const y = Math.floor(k / columns) * 400;
    boxes.push({ id: `n${k}`, parentId: k === centre ? null : `n${centre}`, x, y, width, height, depth: k === centre ? 0 : 1, branchIndex: k === centre ? -1 : k, flowerSide: 'left' });
  }
  const root = boxes[centre]!;
  for (const box of boxes) box.flowerSide = box === root ? 'top' : box.x >= root.x ? 'left' : 'right';
  return buildGardenPlan(boxes)!;
}

/** One printed block: the map sizes with the goal for 200 nodes, and the largest plan with its goals. */
export function describeGardenTimings(where: string, maps: [number, GardenShown][], largest: { ms: number; bytes: number; plan: MindGardenPlan }): string {
  const kb = (n: number) => `${(n / 1024).toFixed(0)} KB`;
  const lines = [`Flower mode in ${where}:`];
  for (const [nodes, t] of maps) {
    if (t.afterChange === null) {
      lines.push(`  ${nodes} nodes: no garden (the map is beyond the garden's limits: ${GARDEN_LIMITS.blooms} blooms, ${GARDEN_LIMITS.side} px a side)`);
      continue;
    }
    const work = t.afterChange - 180;
    const goal = nodes === 200 ? ` (goal 500 ms after the 180 ms rest: ${work <= 500 ? 'met' : 'MISSED'})` : '';
    lines.push(`  ${nodes} nodes: garden shown ${t.afterChange.toFixed(0)} ms after the last node change, ${work.toFixed(0)} ms after the rest${goal}; data URL ${kb(t.urlLength)}; ${t.gardens} garden(s) shown while the map settled`);
  }
  const { plan } = largest;
  lines.push(
    `  largest allowed plan (${plan.blooms.length} blooms, ${plan.width} × ${plan.height} px) in the garden worker: ${largest.ms.toFixed(0)} ms ` +
      `(goal 3000 ms: ${largest.ms <= 3000 ? 'met' : 'MISSED'}), data URL ${kb(largest.bytes)} (goal 10 MB: ${largest.bytes <= 10 * 1024 * 1024 ? 'met' : 'MISSED'})`,
  );
  return lines.join('\n');
}

/** Where the first garden's time goes (ms), and its SVG's make-up. */
export interface GardenBreakdown {
  /** From the last node change (the 180 ms rest included) to the request sent. */
  changeToRequest: number;
  /** Worker start, engine load, growth, SVG text and the reply's transfer. */
  requestToReply: number;
  /** The image set and decoded. */
  replyToShown: number;
  /** On the page's own thread with the request the layer sent: */
  engineLoad: number;
  grow: number;
  serialise: number;
  decode: number;
  paint: number;
  urlBytes: number;
  elements: number;
}

/**
 * An expression resolving to a `GardenBreakdown` for `text` opened as a
 * flower map: the layer's request and the worker's reply are timed where the
 * page sends and receives them, then the same request is grown, written and
 * decoded again on the page's thread, one step at a time.
 */
export function gardenBreakdownExpression(text: string): string {
  return `(async (text) => {
    const post = Worker.prototype.postMessage;
    const sent = new Map();
    const replied = new Map();
    Worker.prototype.postMessage = function (message, ...rest) {
      if (message && message.plan) {
        sent.set(message.id, { at: performance.now(), message });
        this.addEventListener('message', (e) => { if (e.data && e.data.id === message.id) replied.set(message.id, performance.now()); });
      }
      return post.call(this, message, ...rest);
    };
    try {
      const shown = await ${gardenShownExpression('__TEXT__').replace('"__TEXT__"', 'text')};
      if (shown.afterChange === null || sent.size === 0) throw new Error('no garden to break down');
      const lastId = Math.max(...sent.keys());
      const { at: sentAt, message: request } = sent.get(lastId);
      const repliedAt = replied.get(lastId);
      const flowers = await (async () => { const t = performance.now(); const f = await window.__quilloraApp.loadFlowers(); return { f, ms: performance.now() - t }; })();
      const { flora } = flowers.f;
      const { plan, style, seed } = request;
      const options = { width: plan.width, height: plan.height, seed, style, surface: 'transparent', plant: { stems: plan.stems, blooms: plan.blooms }, exclude: plan.keepOut, padding: 2, bloomSize: plan.unit, density: 0.7 };
      let t = performance.now();
      const art = flora(options);
      const grow = performance.now() - t;
      t = performance.now();
      const url = art.toDataURL();
      const serialise = performance.now() - t;
      art.dispose();
      const probe = new Image();
      t = performance.now();
      probe.src = url;
      await probe.decode();
      const decode = performance.now() - t;
      const canvas = document.createElement('canvas');
      canvas.width = Math.min(plan.width, 4096);
      canvas.height = Math.min(plan.height, 4096);
      t = performance.now();
      canvas.getContext('2d').drawImage(probe, 0, 0);
      canvas.getContext('2d').getImageData(0, 0, 1, 1);
      const paint = performance.now() - t;
      const elements = (decodeURIComponent(url).match(/<(path|use) /g) || []).length;
      return { changeToRequest: sentAt - shown.changedAt, requestToReply: repliedAt - sentAt, replyToShown: shown.shownAt - repliedAt,
        engineLoad: flowers.ms, grow, serialise, decode, paint, urlBytes: url.length, elements };
    } finally {
      Worker.prototype.postMessage = post;
    }
  })(${JSON.stringify(text)})`;
}

/** One printed block: each step's median over the runs (and every run's figure). */
export function describeGardenBreakdown(what: string, runs: GardenBreakdown[]): string {
  const median = (values: number[]) => {
    const sorted = [...values].sort((a, b) => a - b);
    const mid = sorted.length >> 1;
    return sorted.length % 2 ? sorted[mid]! : (sorted[mid - 1]! + sorted[mid]!) / 2;
  };
  const steps: [keyof GardenBreakdown, string][] = [
    ['changeToRequest', 'last node change → request sent (the 180 ms rest included)'],
    ['requestToReply', 'request → reply (worker start, engine load, growth, SVG, transfer)'],
    ['replyToShown', 'reply → image shown and decoded'],
    ['engineLoad', "page's thread: engine module loaded"],
    ['grow', "page's thread: garden grown"],
    ['serialise', "page's thread: SVG data URL written"],
    ['decode', "page's thread: image decoded"],
    ['paint', "page's thread: image drawn on a canvas"],
  ];
  const lines = [`Where the time goes, ${what} (median of ${runs.length} run(s), ms):`];
  for (const [key, label] of steps) {
    const values = runs.map((r) => r[key]);
    lines.push(`  ${label}: ${median(values).toFixed(0)} [${values.map((v) => v.toFixed(0)).join(', ')}]`);
  }
  lines.push(`  data URL ${(median(runs.map((r) => r.urlBytes)) / 1024).toFixed(0)} KB, ${median(runs.map((r) => r.elements))} path/use elements`);
  return lines.join('\n');
}

/** How long the page stops drawing frames once a new garden arrives (ms). */
export interface GardenStall {
  /** From the edit to the new garden's image set. */
  arrival: number;
  /** The longest gap between two animation frames from the image set on, and all gaps over 50 ms added up. */
  longest: number;
  total: number;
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
    const src = () => document.querySelector('.mindmap-host img.rf-garden')?.getAttribute('src') ?? null;
    await new Promise((r) => setTimeout(r, 1000));
    const before = src();
    const edited = performance.now();
    window.__quilloraApp.store.getState().importDoc(text.replace('\\n# ', '\\n# Renamed '));
    let arrived = null;
    while (arrived === null && performance.now() - edited < 60000) {
      await new Promise((r) => setTimeout(r, 20));
      const now = src();
      if (now && now !== before) arrived = performance.now();
    }
    await new Promise((r) => setTimeout(r, 3000));
    watching = false;
    if (arrived === null) throw new Error('no new garden within a minute');
    const after = gaps.filter(([, at]) => at > arrived).map(([gap]) => gap);
    return { arrival: arrived - edited, longest: Math.max(0, ...after), total: after.filter((g) => g > 50).reduce((a, b) => a + b, 0) };
  })(${JSON.stringify(text)})`;
}

/** One printed line per map size. */
export function describeGardenStalls(stalls: [number, GardenStall][]): string {
  return [
    "The page's stall once a new garden arrives (WebKitGTK reads and draws the SVG image on the page's thread):",
    ...stalls.map(
      ([nodes, s]) =>
        `  ${nodes} nodes: garden set ${s.arrival.toFixed(0)} ms after the edit; then no frame for up to ${s.longest.toFixed(0)} ms, ${s.total.toFixed(0)} ms in gaps over 50 ms`,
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
