// The formatting commands as transactions of an editor state: headings, line
// markers, inline markers, code block, table and divider. Each gives one
// transaction (one step of the editor's undo), or null when it changes nothing.
import { EditorSelection, type EditorState, type Line, type TransactionSpec } from '@codemirror/state';

/** The line markers that `linePrefixSpec` writes. */
export type LinePrefixKind = 'bullet' | 'ordered' | 'task' | 'quote';

const HEADING_MARK = /^#{1,6}\s+/;
const LINE_MARK = /^(\s*)(?:[-*+] \[[ xX/?!-]\] |[-*+] |\d+\. |> )?/;

/** Every line the selection touches, once each, in document order; a range ending at a line's start takes that line too. */
export function linesTouchedBySelection(state: EditorState): Line[] {
  const taken = new Map<number, Line>();
  for (const range of state.selection.ranges) {
    for (let line = state.doc.lineAt(range.from); ; line = state.doc.line(line.number + 1)) {
      taken.set(line.number, line);
      if (line.to >= range.to || line.number === state.doc.lines) break;
    }
  }
  return [...taken.values()].sort((a, b) => a.from - b.from);
}

/** Makes every touched line a heading of `level` (1..6), or body text for 0. */
export function headingLevelSpec(state: EditorState, level: number): TransactionSpec {
  const mark = level > 0 ? '#'.repeat(level) + ' ' : '';
  const changes = linesTouchedBySelection(state).map((line) => {
    const old = HEADING_MARK.exec(line.text)?.[0] ?? '';
    return { from: line.from, to: line.from + old.length, insert: mark };
  });
  return { changes, userEvent: 'input.format' };
}

/** Gives every touched line the marker of `kind`, replacing the marker it had; "ordered" numbers the lines 1, 2, … */
export function linePrefixSpec(state: EditorState, kind: LinePrefixKind): TransactionSpec {
  let count = 0;
  const changes = linesTouchedBySelection(state).map((line) => {
    count++;
    const m = LINE_MARK.exec(line.text)!;
    const marker = kind === 'bullet' ? '- ' : kind === 'ordered' ? `${count}. ` : kind === 'task' ? '- [ ] ' : '> ';
    return { from: line.from, to: line.from + m[0].length, insert: m[1] + marker };
  });
  return { changes, userEvent: 'input.format' };
}

/** Wraps every range in `marker`, or unwraps a non-empty range that the marker already encloses. */
export function toggleWrapSpec(state: EditorState, marker: string): TransactionSpec {
  const size = marker.length;
  const doc = state.doc;
  return {
    ...state.changeByRange((range) => {
      const before = doc.sliceString(Math.max(0, range.from - size), range.from);
      const after = doc.sliceString(range.to, Math.min(doc.length, range.to + size));
      if (!range.empty && before === marker && after === marker) {
        return {
          changes: [
            { from: range.from - size, to: range.from },
            { from: range.to, to: range.to + size },
          ],
          range: EditorSelection.range(range.from - size, range.to - size),
        };
      }
      return {
        changes: [
          { from: range.from, insert: marker },
          { from: range.to, insert: marker },
        ],
        range: EditorSelection.range(range.from + size, range.to + size),
      };
    }),
    userEvent: 'input.format',
  };
}

/** Puts `marker` around every non-empty range, which stays selected; null when every range is empty. */
export function wrapSelectionSpec(state: EditorState, marker: string): TransactionSpec | null {
  if (state.selection.ranges.every((r) => r.empty)) return null;
  const size = marker.length;
  return {
    ...state.changeByRange((range) =>
      range.empty
        ? { range }
        : {
            changes: [
              { from: range.from, insert: marker },
              { from: range.to, insert: marker },
            ],
            range: EditorSelection.range(range.from + size, range.to + size),
          },
    ),
    userEvent: 'input.format',
  };
}

/** True when the main selection starts at the start of an empty line. */
function startsOnEmptyLine(state: EditorState): boolean {
  const from = state.selection.main.from;
  const line = state.doc.lineAt(from);
  return from === line.from && line.length === 0;
}

/**
 * The line breaks before a block put in place of the main selection: one to
 * start a line of its own (none at the start of an empty line), and one more
 * for a blank line when text stands above it, so that the text stays a
 * paragraph of its own (a "---" under it would make it a heading, a table
 * would take it in).
 */
function blockLead(state: EditorState): string {
  const from = state.selection.main.from;
  const line = state.doc.lineAt(from);
  if (startsOnEmptyLine(state)) {
    const above = line.number > 1 ? state.doc.line(line.number - 1).text : '';
    return above.trim() === '' ? '' : '\n';
  }
  return state.doc.sliceString(line.from, from).trim() === '' ? '\n' : '\n\n';
}

/**
 * The line break after a block that ends in one, when text follows the main
 * selection on its line: a blank line between them, so that the text is not
 * read as part of the block.
 */
function blockTrail(state: EditorState): string {
  const to = state.selection.main.to;
  return state.doc.sliceString(to, state.doc.lineAt(to).to).trim() === '' ? '' : '\n';
}

/** Wraps the main selection in a fenced code block; the cursor goes where the language name is written. */
export function codeBlockSpec(state: EditorState): TransactionSpec {
  const { from, to } = state.selection.main;
  const lead = from === state.doc.lineAt(from).from ? '' : '\n';
  const insert = `${lead}\`\`\`\n${state.doc.sliceString(from, to)}\n\`\`\`\n`;
  return { changes: { from, to, insert }, selection: { anchor: from + lead.length + 3 }, userEvent: 'input.format' };
}

/**
 * Puts a two-column table in place of the main selection, with blank lines
 * between it and text around it; the cursor goes before the first header text.
 */
export function tableSpec(state: EditorState, head: string, cell: string): TransactionSpec {
  const { from, to } = state.selection.main;
  const lead = blockLead(state);
  const insert = `${lead}| ${head} 1 | ${head} 2 |\n| --- | --- |\n| ${cell} | ${cell} |\n${blockTrail(state)}`;
  return { changes: { from, to, insert }, selection: { anchor: from + lead.length + 2 }, userEvent: 'input.format' };
}

/** Puts a "---" line in place of the main selection, cursor after it; a blank line parts it from text above. */
export function dividerSpec(state: EditorState): TransactionSpec {
  const { from, to } = state.selection.main;
  const insert = `${blockLead(state)}---\n`;
  return { changes: { from, to, insert }, selection: { anchor: from + insert.length }, userEvent: 'input.format' };
}
