// The margin flowers' redraw after the editor's strips moved, in the
// program's page: the editor is narrowed step by step (each reading of the
// strips a new size, whose gardens grow anew) or narrowed and widened in
// turn (sizes seen a moment ago, whose gardens are kept).
import type { Session } from '../app/webdriver';
import { waitFor } from '../app/x11';

/** One redraw's figures as the margin readout gives them, ms. */
export interface MarginRedraw {
  /** The redraw's work on the page's thread. */
  total: number;
  /** From the redraw's start to its finished gardens painted (a garden drawn by the worker arrives later). */
  finished: number;
  parts: { setup: number; grow: number; paint: number };
}

/** Runs `fn` in the page with `arg`; its result. */
function inPage<T>(app: Session, fn: (arg: never) => T, arg?: unknown): Promise<T> {
  return app.executeAsync<T>(
    `const [arg, done] = arguments;
     Promise.resolve().then(() => (${fn.toString()})(arg)).then(done, (e) => done('failed: ' + e));`,
    [arg ?? null],
  );
}

/**
 * `count` redraws after the strips moved, the margin flowers already shown:
 * each narrows the editor by 8 px more (`fresh`) or narrows or widens it by
 * 48 px in turn, waits for the redraw and reads it.
 */
export async function marginRedrawsAfterMoves(app: Session, count: number, fresh: boolean): Promise<MarginRedraw[]> {
  const out: MarginRedraw[] = [];
  for (let k = 0; k < count; k++) {
    const before = await inPage(app, () => window.__quilloraApp!.flora.margins().redraws);
    await inPage(
      app,
      (padding: number) => {
        let sheet = document.getElementById('fx-bench-strips');
        if (!sheet) {
          sheet = document.createElement('style');
          sheet.id = 'fx-bench-strips';
          document.head.append(sheet);
        }
        sheet.textContent = padding ? `.editor-host { padding-right: ${padding}px; }` : '';
      },
      fresh ? 8 * (k + 1) : k % 2 === 0 ? 48 : 0,
    );
    await waitFor(async () => (await inPage(app, () => window.__quilloraApp!.flora.margins().redraws)) > before, 10_000, 'a redraw after the strips moved');
    await waitFor(async () => (await inPage(app, () => window.__quilloraApp!.flora.margins().progress)) === 1, 10_000, 'the finished gardens');
    const after = await inPage(app, () => window.__quilloraApp!.flora.margins());
    out.push({ total: after.redrawMs, finished: after.finishedMs, parts: after.redrawParts });
  }
  return out;
}
