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
