// Where plants may grow: region values with bounds and a membership test.
// Rectangles, ellipses and polygons are answered by the engine; subtracting
// and keep-out combine them here, and a mask holds the caller's own test
// (which cannot cross into the engine, so `flora` refuses it).
import { engine, unwrap } from './engine';
import type { Point } from './scene';
import type { Rect } from './mergeTextLines';

/** [minX, minY, maxX, maxY]. */
export type Bounds = [number, number, number, number];

export interface FloraRegion {
  readonly bounds: Bounds;
  contains(x: number, y: number): boolean;
  /** The JSON form `flora` sends to the engine. */
  toJSON(): unknown;
}

const masked = new WeakSet<FloraRegion>();

/** True when the region or any part of it is a mask. */
export function hasMask(region: FloraRegion): boolean {
  return masked.has(region);
}

function primitive(spec: Record<string, unknown>): FloraRegion {
  const json = JSON.stringify(spec);
  const bounds = [...unwrap(engine.regionBounds(json))] as Bounds;
  return { bounds, contains: (x, y) => engine.regionContains(json, x, y), toJSON: () => spec };
}

/** A rectangle, edges included. */
export function rect(x: number, y: number, width: number, height: number): FloraRegion {
  return primitive({ kind: 'rect', x, y, width, height });
}

/** An ellipse (a circle when ry is left out), boundary included. */
export function ellipse(cx: number, cy: number, rx: number, ry?: number): FloraRegion {
  return primitive(ry === undefined ? { kind: 'ellipse', cx, cy, rx } : { kind: 'ellipse', cx, cy, rx, ry });
}

/** A polygon, even–odd rule. */
export function polygon(points: readonly Point[]): FloraRegion {
  return primitive({ kind: 'polygon', points });
}

/** The region's bounds; a point inside it and in none of the holes. */
export function subtract(region: FloraRegion, holes: readonly FloraRegion[]): FloraRegion {
  const out: FloraRegion = {
    bounds: region.bounds,
    contains: (x, y) => region.contains(x, y) && !holes.some((h) => h.contains(x, y)),
    toJSON: () => ({ kind: 'subtract', region, holes }),
  };
  if (masked.has(region) || holes.some((h) => masked.has(h))) masked.add(out);
  return out;
}

/** Any membership test within bounds (usable for growth tests, not by `flora`). */
export function mask(bounds: Bounds, contains: (x: number, y: number) => boolean): FloraRegion {
  const out: FloraRegion = { bounds: [...bounds] as Bounds, contains, toJSON: () => ({ kind: 'mask' }) };
  masked.add(out);
  return out;
}

/** The region itself for no rectangles, else minus each rectangle grown by `pad`. */
export function keepOut(region: FloraRegion, rects: readonly Rect[], pad = 0): FloraRegion {
  if (rects.length === 0) return region;
  return subtract(
    region,
    rects.map((r) => rect(r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad)),
  );
}
