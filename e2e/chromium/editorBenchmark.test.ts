// Benchmark: the script time of a keystroke and of a cursor move in a
// 5,000-line document, printed. Goal: under 16 ms each.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from './harness';

let harness: Harness;

beforeAll(async () => {
  harness = await startHarness();
});

afterAll(async () => {
  await harness?.close();
});

/** A 5,000-line document of every common construct, repeated. */
function longDocument(): string {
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

describe('editor benchmark', () => {
  it('prints the script time of a keystroke and of a cursor move in 5,000 lines', async () => {
    const app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    await app.page.waitForFunction(() => window.__quilloraApp !== undefined);
    await app.page.evaluate((t) => window.__quilloraApp!.store.getState().importDoc(t), longDocument());
    await app.page.locator('.cm-content').click();
    await app.page.waitForTimeout(500);
    const timings = await app.page.evaluate(async () => {
      // The view behind the content element (a property the editor component sets on its DOM).
      const view = (document.querySelector('.cm-content') as unknown as { cmTile: { root: { view: {
        state: { selection: { main: { head: number } }; doc: { length: number } };
        dispatch(spec: unknown): void;
      } } } }).cmTile.root.view;
      const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
      const measure = async (act: (i: number) => void): Promise<number[]> => {
        const times: number[] = [];
        for (let i = 0; i < 40; i++) {
          await frame();
          const t0 = performance.now();
          act(i);
          times.push(performance.now() - t0);
        }
        return times.sort((a, b) => a - b);
      };
      const middle = Math.floor(view.state.doc.length / 2);
      view.dispatch({ selection: { anchor: middle }, scrollIntoView: true });
      await frame();
      const keys = await measure(() => {
        const head = view.state.selection.main.head;
        view.dispatch({ changes: { from: head, insert: 'x' }, selection: { anchor: head + 1 }, userEvent: 'input.type' });
      });
      const moves = await measure((i) => {
        const head = view.state.selection.main.head;
        view.dispatch({ selection: { anchor: head + (i % 2 ? -40 : 40) }, userEvent: 'select' });
      });
      return { keys, moves };
    });
    const median = (xs: number[]) => xs[Math.floor(xs.length / 2)]!;
    const worst = (xs: number[]) => xs[xs.length - 1]!;
    console.log(
      `5,000 lines in Chromium: keystroke median ${median(timings.keys).toFixed(2)} ms (max ${worst(timings.keys).toFixed(2)}), ` +
        `cursor move median ${median(timings.moves).toFixed(2)} ms (max ${worst(timings.moves).toFixed(2)})`,
    );
    expect(median(timings.keys)).toBeGreaterThan(0);
    await app.close();
  });
});
