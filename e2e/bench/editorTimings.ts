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

/** Where the large outline is typed into: the editor alone, or beside its map. */
export type OutlineLayout = 'editor' | 'split';

/**
 * An expression that opens `text` (an outline) in the editor, with the map
 * hidden or in split view (waiting for the map's first nodes), and resolves
 * to the sorted times (ms) of 40 keystrokes a frame apart, the first `readMs`
 * after a jump to the middle (the parse behind the view may not have got
 * there yet, and a keystroke then spends its parse time reaching it): `keys` the
 * dispatch's script time, `framed` that plus the editor's measuring in the
 * next frame. Then 8 keystrokes each followed by a pause past the write to
 * the store: `pauses` the longest gap between frames in the second after
 * each, so the write, the status bar and the map's reaction.
 */
export function outlineTimingsExpression(text: string, layout: OutlineLayout, readMs = 300): string {
  return `(async (text, layout, readMs) => {
    const frame = () => new Promise((r) => requestAnimationFrame((t) => r(t)));
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const store = window.__quilloraApp.store;
    store.getState().setSplitView(false);
    store.getState().setMode('editor');
    store.getState().importDoc(text);
    store.getState().setMode('editor');
    store.getState().setSplitView(layout === 'split');
    const t0 = performance.now();
    while (!document.querySelector('.cm-content')) { await frame(); if (performance.now() - t0 > 120000) throw new Error('no editor'); }
    if (layout === 'split') {
      while (!document.querySelector('.mindmap-host .rf-mind-node')) { await frame(); if (performance.now() - t0 > 180000) throw new Error('no map'); }
    }
    await pause(1500);
    const view = document.querySelector('.cm-content').cmTile.root.view;
    const line = view.state.doc.line(Math.floor(view.state.doc.lines / 2));
    view.dispatch({ selection: { anchor: line.to }, scrollIntoView: true });
    await frame();
    await pause(readMs);
    const type = () => {
      const head = view.state.selection.main.head;
      view.dispatch({ changes: { from: head, insert: 'x' }, selection: { anchor: head + 1 }, userEvent: 'input.type' });
    };
    const keys = [];
    const framed = [];
    for (let i = 0; i < 40; i++) {
      await frame();
      const a = performance.now();
      type();
      const b = performance.now();
      keys.push(b - a);
      // Callbacks of one frame run in the order asked: the editor's measure asked first.
      await new Promise((r) => requestAnimationFrame((stamp) => { const c = performance.now(); r(null); framed.push(b - a + Math.max(0, c - Math.max(stamp, b))); }));
    }
    const pauses = [];
    for (let i = 0; i < 8; i++) {
      await pause(400);
      let last = await frame();
      type();
      const end = performance.now() + 1000;
      let longest = 0;
      while (performance.now() < end) { const t = await frame(); longest = Math.max(longest, t - last); last = t; }
      pauses.push(longest);
    }
    const sort = (xs) => xs.sort((a, b) => a - b);
    return { keys: sort(keys), framed: sort(framed), pauses: sort(pauses), lines: view.state.doc.lines, readMs };
  })(${JSON.stringify(text)}, ${JSON.stringify(layout)}, ${readMs})`;
}

export interface OutlineTimings {
  keys: number[];
  framed: number[];
  pauses: number[];
  lines: number;
  /** How long after the jump the typing began. */
  readMs: number;
}

/** One printed line of figures for typing into the large outline, with its goal. */
export function describeOutlineTimings(where: string, nodes: number, layout: OutlineLayout, t: OutlineTimings): string {
  const median = (xs: number[]) => xs[xs.length >> 1]!;
  const goal = layout === 'split' ? 50 : 16;
  const shown = layout === 'split' ? 'in split view' : 'with the map hidden';
  return (
    `${nodes.toLocaleString('en')} nodes (${t.lines} lines) ${shown} in ${where}, typing ${(t.readMs / 1000).toLocaleString('en')} s after a jump to the middle: keystroke median ${median(t.keys).toFixed(2)} ms ` +
    `(max ${t.keys[t.keys.length - 1]!.toFixed(2)}), with its measure frame ${median(t.framed).toFixed(2)} ms; ` +
    `after a pause, the write to the store: longest frame gap median ${median(t.pauses).toFixed(0)} ms ` +
    `(max ${t.pauses[t.pauses.length - 1]!.toFixed(0)}); goal keystroke under ${goal} ms: ${median(t.keys) < goal ? 'met' : 'MISSED'}`
  );
}
