// Reading the rows of a GitHub table: cells split at "|" ("\|" stays in the
// cell) and the column alignments of the delimiter row.

/** The trimmed cells of one table row. */
export function splitTableRow(line: string): string[] {
  let text = line.trim();
  if (text.startsWith('|')) text = text.slice(1);
  if (text.endsWith('|') && !text.endsWith('\\|')) text = text.slice(0, -1);
  const cells: string[] = [];
  let cell = '';
  for (let i = 0; i < text.length; i++) {
    const ch = text[i]!;
    if (ch === '\\' && text[i + 1] === '|') {
      cell += '|';
      i++;
    } else if (ch === '|') {
      cells.push(cell.trim());
      cell = '';
    } else cell += ch;
  }
  cells.push(cell.trim());
  return cells;
}

/** The alignment a delimiter cell asks for, or null. */
export function columnAlignment(cell: string): 'left' | 'center' | 'right' | null {
  const text = cell.trim();
  const left = text.startsWith(':');
  const right = text.endsWith(':');
  if (left && right) return 'center';
  if (right) return 'right';
  if (left) return 'left';
  return null;
}

/** Header cells, alignments and body rows (padded or cut to the header's width) of a table's lines, or null below two lines. */
export function readTable(
  source: string,
): { head: string[]; align: ('left' | 'center' | 'right' | null)[]; rows: string[][] } | null {
  const lines = source.split('\n').filter((l) => l.trim() !== '');
  if (lines.length < 2) return null;
  const head = splitTableRow(lines[0]!);
  const delimiters = splitTableRow(lines[1]!);
  const align = head.map((_, i) => (delimiters[i] === undefined ? null : columnAlignment(delimiters[i]!)));
  const rows = lines.slice(2).map((line) => {
    const cells = splitTableRow(line);
    return head.map((_, i) => cells[i] ?? '');
  });
  return { head, align, rows };
}
