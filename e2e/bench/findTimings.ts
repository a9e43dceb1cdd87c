// What the find benchmark measures, in any page that shows the interface: the
// script time of one keystroke in the find field over a long document, from
// the input event until the marks and the count are up to date.

/** The queries measured: a word, and single characters (the first frequent enough to reach the count's cap). */
export const FIND_QUERIES: readonly { kind: string; before: string; after: string }[] = [
  { kind: 'word', before: 'Sectio', after: 'Section' },
  { kind: 'one letter', before: '', after: ' ' },
  { kind: 'one letter', before: '', after: 'e' },
];

/**
 * An expression that loads `text`, opens the find panel with Ctrl+F and
 * resolves, per query, to the sorted times (ms) of 30 keystrokes that turn
 * the field's `before` into `after`, with the count shown after each.
 */
export function findTimingsExpression(text: string): string {
  return `(async (text, queries) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const store = window.__quilloraApp.store;
    store.getState().importDoc(text);
    for (let i = 0; i < 30 && !document.querySelector('.cm-content'); i++) await frame();
    await new Promise((r) => setTimeout(r, 500));
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'f', ctrlKey: true, bubbles: true }));
    for (let i = 0; i < 30 && !document.querySelector('.find-panel .find-input'); i++) await frame();
    const field = document.querySelector('.find-panel .find-input');
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    const type = (value) => {
      setValue.call(field, value);
      field.dispatchEvent(new Event('input', { bubbles: true }));
    };
    const results = [];
    for (const query of queries) {
      const times = [];
      let count = '';
      for (let i = 0; i < 30; i++) {
        type(query.before);
        await frame();
        await frame();
        const t0 = performance.now();
        type(query.after);
        times.push(performance.now() - t0);
        count = document.querySelector('.find-panel .find-count').textContent;
        if (document.querySelectorAll('.cm-ql-match').length === 0) throw new Error('no marks after typing ' + JSON.stringify(query.after));
      }
      results.push({ ...query, count, times: times.sort((a, b) => a - b) });
    }
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    return results;
  })(${JSON.stringify(text)}, ${JSON.stringify(FIND_QUERIES)})`;
}

export interface FindTiming {
  kind: string;
  after: string;
  count: string;
  times: number[];
}

/** One printed line of figures per query. */
export function describeFindTimings(where: string, timings: FindTiming[]): string {
  const median = (xs: number[]) => xs[Math.floor(xs.length / 2)]!.toFixed(2);
  const worst = (xs: number[]) => xs[xs.length - 1]!.toFixed(2);
  return timings
    .map((t) => {
      const goal = t.kind === 'word' ? 16 : 50;
      const met = Number(median(t.times)) < goal ? 'met' : 'MISSED';
      return `find field on 5,000 lines in ${where}, ${t.kind} ${JSON.stringify(t.after)} (count ${t.count}): keystroke median ${median(t.times)} ms (max ${worst(t.times)}); goal under ${goal} ms ${met}`;
    })
    .join('\n');
}

/** The replace-all measure: lines of the document, one match on each. */
export const REPLACE_ALL_LINES = 6000;

/** A document of `lines` lines, each holding the word "bed" once. */
export function replaceAllDocument(lines = REPLACE_ALL_LINES): string {
  return Array.from({ length: lines }, (_, n) => `Row ${n + 1}: the bed by the wall, and more words after it.`).join('\n');
}

/**
 * An expression that loads `text`, opens the replace row with Ctrl+H and
 * resolves to the sorted times (ms) of `rounds` presses of "Replace all",
 * alternately "bed" → "border" and back: `pressed` up to the end of the
 * press, `painted` up to the frame after it, and `stored` for handing the
 * new text to the store (which the editor does 200 ms later).
 */
export function replaceAllTimingsExpression(text: string, rounds: number): string {
  return `(async (text, rounds) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const afterFrame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    const app = window.__quilloraApp;
    app.store.getState().importDoc(text);
    for (let i = 0; i < 30 && !document.querySelector('.cm-content'); i++) await frame();
    await new Promise((r) => setTimeout(r, 500));
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'h', ctrlKey: true, bubbles: true }));
    for (let i = 0; i < 30 && !document.querySelector('.find-panel .find-replace-input'); i++) await frame();
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    const type = (field, value) => {
      setValue.call(field, value);
      field.dispatchEvent(new Event('input', { bubbles: true }));
    };
    const button = [...document.querySelectorAll('.find-panel .find-text-btn')].at(-1);
    const pressed = [];
    const painted = [];
    const stored = [];
    let count = '';
    for (let i = 0; i < rounds; i++) {
      const [from, to] = i % 2 ? ['border', 'bed'] : ['bed', 'border'];
      type(document.querySelector('.find-panel .find-input'), from);
      type(document.querySelector('.find-panel .find-replace-input'), to);
      await afterFrame();
      count = document.querySelector('.find-panel .find-count').textContent;
      const t0 = performance.now();
      button.click();
      const t1 = performance.now();
      await afterFrame();
      const t2 = performance.now();
      app.flushPendingEdits();
      const t3 = performance.now();
      if (!app.store.getState().markdown.includes('the ' + to + ' by')) throw new Error('replace all changed nothing');
      pressed.push(t1 - t0);
      painted.push(t2 - t0);
      stored.push(t3 - t2);
      await afterFrame();
    }
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    const sort = (xs) => xs.sort((a, b) => a - b);
    return { count, pressed: sort(pressed), painted: sort(painted), stored: sort(stored) };
  })(${JSON.stringify(text)}, ${rounds})`;
}

export interface ReplaceAllTimings {
  count: string;
  pressed: number[];
  painted: number[];
  stored: number[];
}

/** One printed line of figures for "Replace all". */
export function describeReplaceAllTimings(where: string, t: ReplaceAllTimings): string {
  const median = (xs: number[]) => xs[Math.floor(xs.length / 2)]!;
  const goal = 300;
  const met = median(t.painted) < goal ? 'met' : 'MISSED';
  return (
    `Replace all of ${t.count} matches on ${REPLACE_ALL_LINES.toLocaleString('en')} lines in ${where}: ` +
    `press median ${median(t.pressed).toFixed(1)} ms, to the next frame median ${median(t.painted).toFixed(1)} ms (max ${t.painted.at(-1)!.toFixed(1)}), ` +
    `store write median ${median(t.stored).toFixed(1)} ms; goal under ${goal} ms to the next frame ${met}`
  );
}
