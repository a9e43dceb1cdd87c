// What the garden benchmark measures in the program's page: a flower map
// opened until its garden has settled (the time from the last change of the
// drawn nodes to the garden shown, and the data URL's size), and one
// garden plan drawn by the page's garden worker.
import { generateOutline } from '../../scripts/bench-outline.mjs';
import type { GardenNodeBox } from '../../ui/mindmap/flowers/anchors';
import { buildGardenPlan, type MindGardenPlan } from '../../ui/mindmap/flowers/plan';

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
      if (shown && now - quietSince > 3000) break;
      if (now - t0 > 120000) throw new Error(shown ? 'the map never settled' : 'no garden within two minutes');
    }
    onNodes.disconnect();
    return { afterChange: shown.afterChange, urlLength: shown.src.length, gardens };
  })(${JSON.stringify(text)})`;
}

export interface GardenShown {
  afterChange: number;
  urlLength: number;
  gardens: number;
}

/**
 * The largest garden the map asks for: 1,000 blooms (a root, nine branches
 * of ten nodes with ten leaves each) laid out on both sides, leaves 56 px
 * apart, so the plan is some 25,000 px tall.
 */
export function largestGardenPlan(): MindGardenPlan {
  const boxes: GardenNodeBox[] = [{ id: 'r', parentId: null, x: 0, y: 0, width: 160, height: 110, depth: 0, branchIndex: -1, flowerSide: 'top' }];
  const rows = [0, 0];
  for (let b = 0; b < 9; b++) {
    const side = b % 2 === 0 ? 1 : -1;
    const at = (depth: number, width: number) => (side > 0 ? 160 + depth * 260 - 260 + 100 : -(depth * 260) - width + 60);
    const lane = side > 0 ? 0 : 1;
    const branchTop = rows[lane]!;
    for (let c = 0; c < 10; c++) {
      const childTop = rows[lane]!;
      for (let l = 0; l < 10; l++) {
        const y = rows[lane]! * 56;
        boxes.push({ id: `l${b}.${c}.${l}`, parentId: `c${b}.${c}`, x: at(3, 140), y, width: 140, height: 30, depth: 3, branchIndex: b, flowerSide: side > 0 ? 'left' : 'right' });
        rows[lane]!++;
      }
      boxes.push({ id: `c${b}.${c}`, parentId: `b${b}`, x: at(2, 150), y: ((childTop + rows[lane]! - 1) / 2) * 56, width: 150, height: 30, depth: 2, branchIndex: b, flowerSide: side > 0 ? 'left' : 'right' });
    }
    boxes.push({ id: `b${b}`, parentId: 'r', x: at(1, 170), y: ((branchTop + rows[lane]! - 1) / 2) * 56, width: 170, height: 32, depth: 1, branchIndex: b, flowerSide: side > 0 ? 'left' : 'right' });
  }
  // Centre the two sides on the root.
  const half = (Math.max(...rows) * 56) / 2;
  for (const box of boxes) if (box.depth > 0) box.y -= half;
  return buildGardenPlan(boxes)!;
}

/** One printed block: the map sizes with the goal for 200 nodes, and the largest plan with its goals. */
export function describeGardenTimings(where: string, maps: [number, GardenShown][], largest: { ms: number; bytes: number; plan: MindGardenPlan }): string {
  const kb = (n: number) => `${(n / 1024).toFixed(0)} KB`;
  const lines = [`Flower mode in ${where}:`];
  for (const [nodes, t] of maps) {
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
