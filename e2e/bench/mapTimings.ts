// What the map benchmark measures, in any page that shows the interface: a
// large outline opened as a map until its first fit, and a body change from
// the store until the map shows it.

/** The outline as a file marked to open as a map. */
export function asMapFile(outline: string): string {
  return `---\nmindmap-plugin: basic\n---\n\n${outline}`;
}

/**
 * An expression that opens `text` (a file marked as a map) and resolves to
 * its timings: from the import to the first frame with the map fitted, and
 * from each of `rounds` changes of the root heading in the store to the
 * first frame showing it. Times in ms; the heap in MB where the page tells.
 */
export function mapTimingsExpression(text: string, rounds: number): string {
  return `(async (text, rounds) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const store = window.__quilloraApp.store;
    const viewport = () => document.querySelector('.mindmap-host .react-flow__viewport');
    const heap = () => (performance.memory ? performance.memory.usedJSHeapSize / 1048576 : null);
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
    const root = () => document.querySelector('.mindmap-host .rf-mind-node.root');
    const changes = [];
    for (let i = 0; i < rounds; i++) {
      await pause(150);
      const word = 'Changed' + i;
      const s = store.getState();
      const t = performance.now();
      s.setMarkdown(s.markdown.replace(/^# .*$/m, '# Outline ' + word));
      for (;;) {
        await frame();
        if (root() && root().textContent.includes(word)) break;
        if (performance.now() - t > 30000) throw new Error('the change did not show');
      }
      changes.push(performance.now() - t);
    }
    changes.sort((a, b) => a - b);
    await pause(500);
    return { fit, drawn, changes, heap: heap() };
  })(${JSON.stringify(text)}, ${rounds})`;
}

export interface MapTimings {
  fit: number;
  drawn: number;
  changes: number[];
  heap: number | null;
}

/** One printed block of figures, with the goals. */
export function describeMapTimings(where: string, nodes: number, t: MapTimings, rss: number[]): string {
  const median = t.changes[t.changes.length >> 1]!;
  const worst = t.changes[t.changes.length - 1]!;
  const mb = (v: number | null | undefined) => (v === null || v === undefined ? '–' : `${v.toFixed(0)} MB`);
  return [
    `${nodes} nodes as a map in ${where}:`,
    `  mount to first fit ${t.fit.toFixed(0)} ms (goal 1500 ms: ${t.fit < 1500 ? 'met' : 'MISSED'}); ${t.drawn} nodes drawn`,
    `  body change in the store to the map showing it: median ${median.toFixed(0)} ms, max ${worst.toFixed(0)} ms of ${t.changes.length} (goal 150 ms: ${median < 150 ? 'met' : 'MISSED'})`,
    `  JS heap ${mb(t.heap)}; web process resident ${mb(rss[0])}`,
  ].join('\n');
}
