// How the selection decides what the live preview reveals. Every test looks
// at all selection ranges, not only the main one.
import type { EditorSelection } from '@codemirror/state';

/** Some range touches [from, to]: overlaps it or stands at either end. */
export function touches(sel: EditorSelection, from: number, to: number): boolean {
  return sel.ranges.some((r) => r.from <= to && r.to >= from);
}

/** The anchor or the head of some range lies in [from, to], both ends included. */
export function endInside(sel: EditorSelection, from: number, to: number): boolean {
  return sel.ranges.some((r) => (r.anchor >= from && r.anchor <= to) || (r.head >= from && r.head <= to));
}

/** Some range end lies in [from, to] but not strictly inside the link text (textFrom, textTo). */
export function linkTouched(sel: EditorSelection, from: number, to: number, textFrom: number, textTo: number): boolean {
  const reveals = (p: number): boolean => p >= from && p <= to && !(p > textFrom && p < textTo);
  return sel.ranges.some((r) => reveals(r.anchor) || reveals(r.head));
}
