// The edge records of a map drawn for the first time, made a few thousand at
// a time so a large map's first build can pause between them: with no
// earlier records to keep, each edge's record depends on that edge alone.
import type { Edge } from '@xyflow/react';
import type { MindLayout } from '../layout';

/** Edges made between two pauses. */
export const EDGE_STEP = 5000;

/**
 * What `make(layout, [])` gives, made `EDGE_STEP` edges at a time; each
 * yield gives the share done (0 to 1).
 */
export function* freshEdgesSteps(layout: MindLayout, make: (layout: MindLayout, current: readonly Edge[]) => Edge[]): Generator<number, Edge[]> {
  const all = layout.edges;
  if (all.length <= EDGE_STEP) return make(layout, []);
  const out: Edge[] = [];
  for (let i = 0; i < all.length; i += EDGE_STEP) {
    if (i > 0) yield i / all.length;
    for (const edge of make({ nodes: layout.nodes, edges: all.slice(i, i + EDGE_STEP) }, [])) out.push(edge);
  }
  return out;
}
