// What the tree-widget benchmark measures, in any page that shows the
// interface: a large outline shown in the tree widget, and a topic renamed
// in the widget's editing box until the body holds it.

/** The tree-widget timings of one run; times in ms. */
export interface TreeWidgetTimings {
  /** From the import to the first frame with every topic drawn. */
  show: number;
  topics: number;
  /** From Enter in the editing box to the store's body holding the new topic, sorted (the 150 ms quiet period included). */
  edit: number[];
}

/**
 * An expression that resolves to the timings of `text` (a file marked as a
 * map) shown in the tree widget, with `rounds` renames.
 */
export function treeWidgetTimingsExpression(text: string, rounds: number): string {
  return `(async (text, rounds) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const app = window.__quilloraApp;
    const store = app.store;
    const topics = () => document.querySelectorAll('.mindmap-host me-tpc').length;
    store.getState().setMindRenderer('treeWidget');
    store.getState().importDoc('---\\nmindmap-plugin: basic\\n---\\n# Start\\n');
    store.getState().setDocMindType('side');
    while (topics() !== 1) await frame();
    await pause(500);
    const t0 = performance.now();
    store.getState().importDoc(text);
    store.getState().setDocMindType('side');
    // The widget draws the whole tree at once: the first frame with more than the start's one topic has them all.
    while (topics() <= 1) {
      await frame();
      if (performance.now() - t0 > 120000) throw new Error('the map did not show within two minutes');
    }
    await frame();
    const show = performance.now() - t0;
    await pause(1000);
    const edit = [];
    for (let i = 0; i < rounds; i++) {
      const widget = app.mindmap.treeWidget();
      const leaf = widget.nodeData.children[1].children[0];
      await widget.beginEdit(widget.findEle(leaf.id));
      const box = document.querySelector('#input-box');
      box.textContent = 'Renamed ' + i;
      const mark = 'Renamed ' + i;
      const written = new Promise((resolve) => {
        const stop = store.subscribe((s) => { if (s.markdown.includes(mark)) { stop(); resolve(performance.now()); } });
      });
      const t = performance.now();
      box.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
      edit.push((await written) - t);
      await pause(300);
    }
    edit.sort((a, b) => a - b);
    return { show, topics: topics(), edit };
  })(${JSON.stringify(text)}, ${rounds})`;
}

/** One line of figures. */
export function describeTreeWidgetTimings(where: string, nodes: number, t: TreeWidgetTimings): string {
  const median = (list: number[]) => list[Math.floor(list.length / 2)]!;
  return (
    `${where}, tree widget, ${nodes} nodes (${t.topics} topics drawn): shown ${t.show.toFixed(0)} ms after the import; ` +
    `edit to body written: median ${median(t.edit).toFixed(0)} ms (range ${t.edit[0]!.toFixed(0)}–${t.edit[t.edit.length - 1]!.toFixed(0)} ms, ` +
    `the 150 ms quiet period included)`
  );
}
