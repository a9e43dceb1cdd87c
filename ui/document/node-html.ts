// HTML of mind-map nodes: topics as rich inline text, and the tables, CSV
// tables, diagrams and code blocks of their content. The engine renders the
// Markdown; anchors (whose id rules live here) and cached diagram drawings
// are filled in here.
import { findAnchorDef, findAnchorLinks } from './anchors';
import { engine, writeInts, writeTexts } from './engine';
import type { DiagramCache } from './types';

/** `text` with "&", "<", ">" and '"' escaped; nothing else changes. */
export function escapeHtml(text: string): string {
  return text.replace(/[&<>"]/g, (c) => (c === '&' ? '&amp;' : c === '<' ? '&lt;' : c === '>' ? '&gt;' : '&quot;'));
}

/** Anchor references in already escaped text, as their marked-up spans. */
function linkAnchors(html: string): string {
  let out = '';
  let at = 0;
  for (const link of findAnchorLinks(html)) {
    out += html.slice(at, link.index);
    out += `<span class="md-anchor" data-anchor="${link.id}" title="Ctrl/⌘+click to jump"><span class="md-anchor-glyph">⚓</span>${link.label}</span>`;
    at = link.index + link.length;
  }
  return out + html.slice(at);
}

/** `html` with each range [begin, end) (ascending, apart) replaced by `replace(slice)`. */
function replaceRanges(html: string, ranges: readonly [number, number][], replace: (slice: string, k: number) => string): string {
  let out = '';
  let at = 0;
  ranges.forEach(([begin, end], k) => {
    out += html.slice(at, begin) + replace(html.slice(begin, end), k);
    at = end;
  });
  return out + html.slice(at);
}

/**
 * The ranges of `flat` (begin, end, begin, end… ascending) that lie in
 * [from, to], relative to `from`, taken from `cursor.at` on; the cursor moves
 * past them, so walking topics in order reads each range once.
 */
function pairs(flat: readonly number[], from: number, to: number, cursor = { at: 0 }): [number, number][] {
  const out: [number, number][] = [];
  while (cursor.at + 1 < flat.length && flat[cursor.at]! < from) cursor.at += 2;
  for (; cursor.at + 1 < flat.length && flat[cursor.at + 1]! <= to; cursor.at += 2) {
    if (flat[cursor.at]! >= from) out.push([flat[cursor.at]! - from, flat[cursor.at + 1]! - from]);
  }
  return out;
}

/** The characters of a topic a map node shows; a longer topic shows these and an ellipsis ("…"). */
export const MAP_TOPIC_CHARS = 3000;

/**
 * Inline HTML of each topic; one engine call for all of them. With
 * `shownChars`, a longer topic gives the HTML of its first `shownChars`
 * characters (code points) and an ellipsis.
 */
export function topicsToHtml(topics: readonly string[], shownChars = 0): string[] {
  const defs = topics.map((t) => (t ? findAnchorDef(t) : null));
  const sources = topics.map((t, i) => {
    const def = defs[i];
    const source = def ? t.slice(0, def.index).trimEnd() : (t ?? '');
    // 2n + 1 UTF-16 units hold more than n characters: the engine still sees that the topic is longer, and copies no more.
    return shownChars > 0 && source.length > 2 * shownChars + 1 ? source.slice(0, 2 * shownChars + 1) : source;
  });
  const rendered = engine.run(
    (e) => {
      const bounds = writeTexts(e, sources);
      writeInts(e, bounds);
      const r = e.topicsHtml(bounds[sources.length]!, sources.length, shownChars);
      const cursor = { at: 0 };
      return sources.map((_, i) => {
        const from = i === 0 ? 0 : r.ends[i - 1]!;
        const to = r.ends[i]!;
        const html = r.html.slice(from, to);
        const ranges = pairs(r.anchors, from, to, cursor);
        return ranges.length ? replaceRanges(html, ranges, linkAnchors) : html;
      });
    },
    () => sources.map(escapeHtml),
  );
  return topics.map((topic, i) => {
    if (!topic) return '';
    const def = defs[i];
    return def ? `${rendered[i]} <span class="md-anchor-def">^${escapeHtml(def.id)}</span>` : rendered[i]!;
  });
}

/** Inline HTML of a topic ("" for an empty one). */
export function topicToHtml(topic: string): string {
  return topicsToHtml([topic])[0]!;
}

let installedDiagrams: DiagramCache | null = null;

/** Installs the diagram cache that node content draws with; until then diagram blocks show as code. */
export function installDiagramCache(cache: DiagramCache | null): void {
  installedDiagrams = cache;
}

/**
 * HTML of the tables, CSV tables, diagrams and code blocks of a node's
 * content, in a "ql-blocks" element, or "". With a diagram cache (the
 * installed one unless another is given), "mermaid" blocks show the drawing
 * it has cached, or a placeholder to draw later.
 */
export function contentBlocksToHtml(content: string, diagrams: DiagramCache | null = installedDiagrams): string {
  if (!content) return '';
  return engine.run(
    (e) => {
      const r = e.contentHtml(writeTexts(e, [content])[1]!, Boolean(diagrams));
      const ranges: [number, number][] = pairs(r.anchors, 0, r.html.length);
      const sources: (string | null)[] = ranges.map(() => null);
      for (let k = 0; k + 2 < r.diagrams.length; k += 3) {
        ranges.push([r.diagrams[k] as number, r.diagrams[k + 1] as number]);
        sources.push(r.diagrams[k + 2] as string);
      }
      const order = ranges.map((_, k) => k).sort((a, b) => ranges[a]![0] - ranges[b]![0]);
      return replaceRanges(
        r.html,
        order.map((k) => ranges[k]!),
        (slice, j) => {
          const source = sources[order[j]!];
          if (source === null || source === undefined) return linkAnchors(slice);
          const svg = diagrams?.cached(source);
          return svg ? `<div class="ql-mermaid">${svg}</div>` : slice;
        },
      );
    },
    () => '',
  );
}

/** The class of the map's CSV tables. */
export const MAP_CSV_TABLE_CLASS = 'md-table ql-csv';

/** A CSV code block's text as a table of the class `className` (the map's unless told), or "" when it has no rows. */
export function csvTableHtml(code: string, className: string = MAP_CSV_TABLE_CLASS): string {
  return engine.run((e) => e.csvHtml(writeTexts(e, [code])[1]!, className), () => '');
}
