// Where a fold of a heading or of a list item with nested items ends. The
// rules read the text only: fenced code is not consulted.
import type { EditorState, Text } from '@codemirror/state';

/** A foldable stretch: from the end of the heading or item line to the end of the last line it hides. */
export interface FoldRange {
  from: number;
  to: number;
}

const HEADING = /^(#{1,6})\s/;
const LIST_ITEM = /^(\s*)(?:[-*+]|\d+[.)])\s/;

const isBlank = (text: string): boolean => text.trim() === '';

/** The last line at or above `last` (and below `first`) that is not blank, or `first` when none. */
function dropTrailingBlanks(doc: Text, first: number, last: number): number {
  while (last > first && isBlank(doc.line(last).text)) last--;
  return last;
}

function headingSectionEnd(doc: Text, lineNo: number, level: number): number {
  let last = doc.lines;
  for (let n = lineNo + 1; n <= doc.lines; n++) {
    const m = HEADING.exec(doc.line(n).text);
    if (m && m[1]!.length <= level) {
      last = n - 1;
      break;
    }
  }
  return dropTrailingBlanks(doc, lineNo, last);
}

function listBlockEnd(doc: Text, lineNo: number, indent: number): number {
  let last = lineNo;
  let nested = false;
  for (let n = lineNo + 1; n <= doc.lines; n++) {
    const text = doc.line(n).text;
    if (!isBlank(text)) {
      const lead = /^\s*/.exec(text)![0].length;
      if (lead <= indent) break;
      if (LIST_ITEM.test(text)) nested = true;
    }
    last = n;
  }
  return nested ? dropTrailingBlanks(doc, lineNo, last) : lineNo;
}

/** The fold range of the 1-based line `lineNo`, or null when the line does not fold (or is outside the text). */
export function foldRangeForLine(state: EditorState, lineNo: number): FoldRange | null {
  const doc = state.doc;
  if (!Number.isInteger(lineNo) || lineNo < 1 || lineNo > doc.lines) return null;
  const line = doc.line(lineNo);
  const heading = HEADING.exec(line.text);
  let last = lineNo;
  if (heading) last = headingSectionEnd(doc, lineNo, heading[1]!.length);
  else {
    const item = LIST_ITEM.exec(line.text);
    if (item) last = listBlockEnd(doc, lineNo, item[1]!.length);
  }
  return last > lineNo ? { from: line.to, to: doc.line(last).to } : null;
}

/**
 * True when the 1-based line `lineNo` folds (when `foldRangeForLine` gives a
 * range), found without walking to the fold's end: a heading at its first
 * line that is neither blank nor a heading of its level or above, a list
 * item at its first nested item.
 */
export function lineFolds(state: EditorState, lineNo: number): boolean {
  const doc = state.doc;
  if (!Number.isInteger(lineNo) || lineNo < 1 || lineNo > doc.lines) return false;
  const text = doc.line(lineNo).text;
  const heading = HEADING.exec(text);
  if (heading) {
    for (let n = lineNo + 1; n <= doc.lines; n++) {
      const next = doc.line(n).text;
      if (isBlank(next)) continue;
      const m = HEADING.exec(next);
      return !(m && m[1]!.length <= heading[1]!.length);
    }
    return false;
  }
  const item = LIST_ITEM.exec(text);
  if (!item) return false;
  const indent = item[1]!.length;
  for (let n = lineNo + 1; n <= doc.lines; n++) {
    const next = doc.line(n).text;
    if (isBlank(next)) continue;
    if (/^\s*/.exec(next)![0].length <= indent) return false;
    if (LIST_ITEM.test(next)) return true;
  }
  return false;
}
