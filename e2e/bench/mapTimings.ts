// What the map benchmark measures, in any page that shows the interface: a
// large outline opened as a map until its first fit, and a body change from
// the store until the map shows it.
import { describePhases, MAP_PHASES_SOURCE, type MapPhases } from './mapPhases';
import { describeStalls, stallMonitorSource, type StallFigures } from './stallMonitor';

/** The outline as a file marked to open as a map. */
export function asMapFile(outline: string): string {
  return `---\nmindmap-plugin: basic\n---\n\n${outline}`;
}

/**
 * An expression that opens `text` (a file marked as a map) and resolves to
 * its timings: from the import to the first frame with the map fitted, and
 * from each of `rounds` changes in the store, of the root heading and of a
 * drawn leaf, to the first frame showing it. Times in ms; the heap in MB
 * where the page tells.
 */
export function mapTimingsExpression(text: string, rounds: number): string {
  return `(async (text, rounds) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const store = window.__quilloraApp.store;
    const viewport = () => document.querySelector('.mindmap-host .react-flow__viewport');
    const heap = () => (performance.memory ? performance.memory.usedJSHeapSize / 1048576 : null);
    ${MAP_PHASES_SOURCE}
    const phases = { root: [], leaf: [] };
    // The worst stall of each kind of change, from the change until the page is quiet.
    const stalls = ${stallMonitorSource()};
    const worst = { root: null, leaf: null };
    // A small map first, so that what is timed is the mount of the large one alone.
    store.getState().importDoc('---\\nmindmap-plugin: basic\\n---\\n# Start\\n');
    while (!document.querySelector('.mindmap-host .rf-mind-node')) await frame();
    await pause(500);
    const before = viewport();
    const t0 = performance.now();
    store.getState().importDoc(text);
    let fit = null;
    while (fit === null) {
      await frame();
      const v = viewport();
      const moved = v && v !== before && v.style.transform !== '' && v.style.transform !== 'translate(0px, 0px) scale(1)';
      if (moved && document.querySelector('.mindmap-host .rf-mind-node')) fit = performance.now() - t0;
      if (performance.now() - t0 > 120000) throw new Error('no fit within two minutes');
    }
    await pause(1500);
    const drawn = document.querySelectorAll('.mindmap-host .rf-mind-node').length;
    // A change shows when a drawn node holds its mark.
    const shows = (mark) => Array.from(document.querySelectorAll('.mindmap-host .rf-mind-node')).some((n) => n.textContent.includes(mark));
    const timeChange = async (edit, mark, steps, kind) => {
      await pause(150);
      const s = store.getState();
      stalls.start();
      const t = performance.now();
      s.setMarkdown(edit(s.markdown));
      for (;;) {
        await frame();
        if (shows(mark)) {
          const done = performance.now();
          steps.push(mapPhases(t, done));
          await pause(300);
          const seen = await stalls.read();
          if (!worst[kind] || seen.longest > worst[kind].longest) worst[kind] = seen;
          return done - t;
        }
        if (performance.now() - t > 30000) throw new Error('the change did not show');
      }
    };
    // The root heading: the worst case, every drawn node moves with the root's new width.
    const root = [];
    for (let i = 0; i < rounds; i++) root.push(await timeChange((md) => md.replace(/^# .*$/m, '# Outline R' + i), 'R' + i, phases.root, 'root'));
    // A drawn leaf: a typical edit. The generated outline repeats its phrases, so the leaf is
    // found by its place instead: a fresh parse names the nodes "me<n>" in body order, and the
    // n-th heading or list line is the n-th node's (checked against the words the node shows).
    const bodyLines = store.getState().markdown.split('\\n');
    const nodeLines = [];
    bodyLines.forEach((l, i) => { if (/^(#{1,6} |\\s*- )/.test(l)) nodeLines.push(i); });
    const leafAt = Array.from(document.querySelectorAll('.mindmap-host .rf-mind-node'))
      .filter((n) => !n.querySelector('.rf-mind-toggle') && !n.classList.contains('root'))
      .map((n) => {
        const order = /^me(\\d+)$/.exec(n.closest('.react-flow__node')?.dataset.id ?? '');
        const at = order ? nodeLines[Number(order[1])] : undefined;
        const words = n.textContent.trim().split(/\\s+/).slice(0, 2).join(' ');
        return at !== undefined && bodyLines[at].includes(words) ? at : -1;
      })
      .find((at) => at >= 0);
    if (leafAt === undefined) throw new Error('no drawn leaf found in the body');
    const leaf = [];
    for (let i = 0; i < rounds; i++) {
      leaf.push(
        await timeChange((md) => {
          const lines = md.split('\\n');
          lines[leafAt] = lines[leafAt].replace(/ L\\d+$/, '') + ' L' + i;
          return lines.join('\\n');
        }, 'L' + i, phases.leaf, 'leaf'),
      );
    }
    root.sort((a, b) => a - b);
    leaf.sort((a, b) => a - b);
    await pause(500);
    return { fit, drawn, root, leaf, heap: heap(), phases, stalls: worst };
  })(${JSON.stringify(text)}, ${rounds})`;
}

export interface MapTimings {
  fit: number;
  drawn: number;
  /** Sorted times of changes to the root heading, and to a drawn leaf. */
  root: number[];
  leaf: number[];
  heap: number | null;
  /** The map's steps during each change (see `describePhases`). */
  phases?: { root: MapPhases; leaf: MapPhases };
  /** The worst frame gaps of each kind of change. */
  stalls?: { root: StallFigures; leaf: StallFigures };
}

/** One printed block of figures, with the goals. */
export function describeMapTimings(where: string, nodes: number, t: MapTimings, rss: number[]): string {
  const change = (times: number[]) =>
    `median ${times[times.length >> 1]!.toFixed(0)} ms, max ${times[times.length - 1]!.toFixed(0)} ms of ${times.length} ` +
    `(goal 150 ms: ${times[times.length >> 1]! < 150 ? 'met' : 'MISSED'})`;
  const mb = (v: number | null | undefined) => (v === null || v === undefined ? '–' : `${v.toFixed(0)} MB`);
  return [
    `${nodes} nodes as a map in ${where}:`,
    `  mount to first fit ${t.fit.toFixed(0)} ms (goal 1500 ms: ${t.fit < 1500 ? 'met' : 'MISSED'}); ${t.drawn} nodes drawn`,
    `  body change in the store to the map showing it: a drawn leaf ${change(t.leaf)}`,
    t.stalls ? `      the worst change's ${describeStalls(t.stalls.leaf)}` : '',
    describePhases(t.phases?.leaf),
    `    the root heading (every drawn node moves) ${change(t.root)}`,
    t.stalls ? `      the worst change's ${describeStalls(t.stalls.root)}` : '',
    describePhases(t.phases?.root),
    `  JS heap ${mb(t.heap)}; web process resident ${mb(rss[0])}`,
  ]
    .filter((line) => line !== '')
    .join('\n');
}
