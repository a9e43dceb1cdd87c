// Where plants may grow: region values with bounds and a membership test.
// Rectangles, ellipses and polygons are answered by the engine; subtracting
// and keep-out combine them here, and a mask holds the caller's own test
// (which `flora` lends the engine).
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

/** The tests of the masks met while a region is written as JSON, by index; null outside `collectMasks`. */
let collecting: ((x: number, y: number) => boolean)[] | null = null;

/** Runs `write`, which writes regions as JSON, and gives the tests of the masks it met in the order of their indexes. */
export function collectMasks<T>(write: () => T): { value: T; masks: ((x: number, y: number) => boolean)[] } {
  const outer = collecting;
  const masks: ((x: number, y: number) => boolean)[] = [];
  collecting = masks;
  try {
    return { value: write(), masks };
  } finally {
    collecting = outer;
  }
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
  return {
    bounds: region.bounds,
    contains: (x, y) => region.contains(x, y) && !holes.some((h) => h.contains(x, y)),
    toJSON: () => ({ kind: 'subtract', region, holes }),
  };
}

/** Any membership test within bounds; `flora` lends the test to the engine, which calls it per point. */
export function mask(bounds: Bounds, contains: (x: number, y: number) => boolean): FloraRegion {
  const copy = [...bounds] as Bounds;
  return {
    bounds: copy,
    contains,
    toJSON: () => ({ kind: 'mask', bounds: copy, mask: collecting ? collecting.push(contains) - 1 : -1 }),
  };
}

/** The region itself for no rectangles, else minus each rectangle grown by `pad`. */
export function keepOut(region: FloraRegion, rects: readonly Rect[], pad = 0): FloraRegion {
  if (rects.length === 0) return region;
  return subtract(
    region,
    rects.map((r) => rect(r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad)),
  );
}
