// What the editor benchmark measures, in any page that shows the interface:
// the script time of a keystroke and of a cursor move in a long document.

/** A 5,000-line document of every common construct, repeated. */
export function longDocument(): string {
  const block = [
    '## Section ^s{n}',
    'Some **bold**, *em*, `code`, ==mark== and a [link](https://example.com).',
    '- [ ] a task',
    '- [x] a done task',
    '- plain item with a note[^1]',
    '| a | b |',
    '|---|---|',
    '| 1 | 2 |',
    'See [[#^s{n}|here]].',
    '',
  ];
  const lines: string[] = [];
  for (let n = 0; lines.length < 5000; n++) lines.push(...block.map((l) => l.replaceAll('{n}', String(n))));
  return lines.slice(0, 5000).join('\n');
}

/** Editor modes switched on before measuring. */
export interface EditorModes {
  focus?: boolean;
  typewriter?: boolean;
}

/**
 * An expression that loads `text` as a new document (with `modes` on), then
 * resolves to the sorted script times (ms) of 40 keystrokes and 40 cursor moves.
 */
export function timingsExpression(text: string, modes: EditorModes = {}): string {
  return `(async (text, modes) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const store = window.__quilloraApp.store;
    store.getState().importDoc(text);
    if (modes.focus && !store.getState().focusMode) store.getState().toggleFocusMode();
    if (modes.typewriter && !store.getState().typewriterMode) store.getState().toggleTypewriterMode();
    for (let i = 0; i < 30 && !document.querySelector('.cm-content'); i++) await frame();
    await new Promise((r) => setTimeout(r, 500));
    // The view behind the content element (a property the editor sets on its DOM).
    const view = document.querySelector('.cm-content').cmTile.root.view;
    const measure = async (act) => {
      const times = [];
      for (let i = 0; i < 40; i++) {
        await frame();
        const t0 = performance.now();
        act(i);
        times.push(performance.now() - t0);
      }
      return times.sort((a, b) => a - b);
    };
    view.dispatch({ selection: { anchor: Math.floor(view.state.doc.length / 2) }, scrollIntoView: true });
    await frame();
    const keys = await measure(() => {
      const head = view.state.selection.main.head;
      view.dispatch({ changes: { from: head, insert: 'x' }, selection: { anchor: head + 1 }, userEvent: 'input.type' });
    });
    const moves = await measure((i) => {
      const head = view.state.selection.main.head;
      view.dispatch({ selection: { anchor: head + (i % 2 ? -40 : 40) }, userEvent: 'select' });
    });
    if (modes.focus) store.getState().toggleFocusMode();
    if (modes.typewriter) store.getState().toggleTypewriterMode();
    return { keys, moves };
  })(${JSON.stringify(text)}, ${JSON.stringify(modes)})`;
}

export interface Timings {
  keys: number[];
  moves: number[];
}

/** One printed line of figures. */
export function describeTimings(where: string, t: Timings): string {
  const median = (xs: number[]) => xs[Math.floor(xs.length / 2)]!.toFixed(2);
  const worst = (xs: number[]) => xs[xs.length - 1]!.toFixed(2);
  return (
    `5,000 lines in ${where}: keystroke median ${median(t.keys)} ms (max ${worst(t.keys)}), ` +
    `cursor move median ${median(t.moves)} ms (max ${worst(t.moves)}); goal under 16 ms`
  );
}
