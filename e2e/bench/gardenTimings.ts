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
        shown = { src, afterChange: performance.now() - changed, at: performance.now() };
        gardens++;
      }
      const quietSince = Math.max(lastNodeChange, shown ? shown.at : t0);
      if ((shown || refused) && now - quietSince > 3000) break;
      if (now - t0 > 120000) throw new Error(shown ? 'the map never settled' : 'no garden within two minutes');
    }
    onNodes.disconnect();
    console.warn = warn;
    if (!shown || refused) return { afterChange: null, urlLength: 0, gardens, refused: true };
    return { afterChange: shown.afterChange, urlLength: shown.src.length, gardens, refused: false };
  })(${JSON.stringify(text)})`;
}

export interface GardenShown {
  /** Null when the map was beyond the garden's limits and showed none. */
  afterChange: number | null;
  urlLength: number;
  gardens: number;
  refused: boolean;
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
