// What the large-file part of the editor benchmark measures, in any page
// that shows the interface: a file opened from disk into the editor, from
// the call to the editor showing its text, and the longest time the page
// gave no frame meanwhile and in the two seconds after.

/**
 * An expression that opens the file at `path` in the editor and resolves to
 * `shown` (ms until the editor holds the file's first line) and the gaps
 * between frames (ms, longest first) over 50 ms from the call until two
 * seconds after it showed.
 */
export function openTimingsExpression(path: string, firstLine: string): string {
  return `(async (path, firstLine) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const app = window.__quilloraApp;
    app.store.getState().setSplitView(false);
    app.store.getState().setMode('editor');
    app.store.getState().newDoc();
    await pause(800);
    const gaps = [];
    let last = performance.now();
    let watching = true;
    const watch = () => { const now = performance.now(); if (now - last > 50) gaps.push(now - last); last = now; if (watching) requestAnimationFrame(watch); };
    requestAnimationFrame(watch);
    const t0 = performance.now();
    const opening = app.files.openFile(path);
    const holds = () => {
      const content = document.querySelector('.cm-content');
      return content !== null && content.cmTile.root.view.state.doc.line(1).text === firstLine;
    };
    while (!holds()) { await frame(); if (performance.now() - t0 > 120000) throw new Error('the file did not show'); }
    const shown = performance.now() - t0;
    await opening;
    await pause(2000);
    watching = false;
    return { shown, gaps: gaps.sort((a, b) => b - a) };
  })(${JSON.stringify(path)}, ${JSON.stringify(firstLine)})`;
}

export interface OpenTimings {
  shown: number;
  gaps: number[];
}

/** One printed line of figures for a file opened, with the rule it keeps or breaks. */
export function describeOpenTimings(where: string, name: string, t: OpenTimings): string {
  const longest = t.gaps[0] ?? 0;
  return (
    `${name} opened in ${where}: shown in ${t.shown.toFixed(0)} ms; longest frame gap ${longest.toFixed(0)} ms, ` +
    `gaps over 50 ms: ${t.gaps.map((g) => g.toFixed(0)).join(', ') || 'none'}; ` +
    `never over 100 ms: ${longest <= 100 ? 'met' : 'MISSED'}`
  );
}
