// The CSV reader shared by the editor's table widget, the map's node blocks and export.
import { engine, readInts, writeTexts } from './engine';

/**
 * The rows of a CSV text: "," ends a cell, "\n" a row, "\r" outside quotes
 * is dropped; quotes open a stretch where "" is one quote. Rows may differ
 * in length; cells are not trimmed. Never fails.
 */
export function parseCsv(text: string): string[][] {
  return engine.run(
    (e) => {
      const r = readInts(e, e.parseCsv(writeTexts(e, [text])[1]!));
      const rows: string[][] = [];
      let p = 2;
      for (let row = r[1]!; row > 0; row--) {
        const cells: string[] = [];
        for (let cell = r[p++]!; cell > 0; cell--) {
          let value = '';
          for (let span = r[p++]!; span > 0; span--, p += 2) value += text.slice(r[p]!, r[p + 1]!);
          cells.push(value);
        }
        rows.push(cells);
      }
      return rows;
    },
    () => [],
  );
}
