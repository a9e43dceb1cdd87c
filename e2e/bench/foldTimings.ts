// What the fold benchmark measures, in any page that shows the interface: a
// press on a heading's fold triangle in a 5,000-node outline until the
// editor's folds and the store's folded keys agree, and until the next frame.

/**
 * An expression that loads `text` as a new document and resolves to the
 * sorted times (ms) of `rounds` triangle presses, alternately folding and
 * unfolding: `settled` up to the folds agreeing with the store's keys (all
 * of it runs inside the press), `painted` up to the next animation frame.
 */
export function foldTimingsExpression(text: string, rounds: number): string {
  return `(async (text, rounds) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const store = window.__quilloraApp.store;
    store.getState().importDoc(text);
    for (let i = 0; i < 30 && !document.querySelector('.cm-content'); i++) await frame();
    await new Promise((r) => setTimeout(r, 500));
    const view = document.querySelector('.cm-content').cmTile.root.view;
    // A section heading far into the outline, brought on screen.
    const line = view.state.doc.line(Math.floor(view.state.doc.lines / 2));
    let at = line.number;
    while (!view.state.doc.line(at).text.startsWith('## ')) at++;
    view.dispatch({ selection: { anchor: view.state.doc.line(at + 1).from }, scrollIntoView: true });
    await frame();
    await frame();
    const settled = [];
    const painted = [];
    for (let i = 0; i < rounds; i++) {
      const heading = view.state.doc.line(at);
      const block = view.lineBlockAt(heading.from);
      const tri = [...document.querySelectorAll('.cm-md-fold-tri')].find((el) => Math.abs(el.getBoundingClientRect().top - (view.documentTop + block.top)) < block.height);
      if (!tri) throw new Error('no triangle on the heading');
      const before = store.getState().foldedKeys.size;
      const t0 = performance.now();
      tri.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0 }));
      const t1 = performance.now();
      if (store.getState().foldedKeys.size === before) throw new Error('the press did not reach the store');
      await frame();
      settled.push(t1 - t0);
      painted.push(performance.now() - t0);
      await frame();
    }
    const sort = (xs) => xs.sort((a, b) => a - b);
    return { settled: sort(settled), painted: sort(painted) };
  })(${JSON.stringify(text)}, ${rounds})`;
}

export interface FoldTimings {
  settled: number[];
  painted: number[];
}

/** One printed line of figures. */
export function describeFoldTimings(where: string, nodes: number, t: FoldTimings): string {
  const median = (xs: number[]) => xs[Math.floor(xs.length / 2)]!.toFixed(1);
  const worst = (xs: number[]) => xs[xs.length - 1]!.toFixed(1);
  const met = Number(median(t.painted)) < 100 ? 'met' : 'NOT met';
  return (
    `fold click at ${nodes.toLocaleString('en-US')} nodes in ${where}: folds settled median ${median(t.settled)} ms (max ${worst(t.settled)}), ` +
    `to the next frame median ${median(t.painted)} ms (max ${worst(t.painted)}); goal under 100 ms ${met}`
  );
}
