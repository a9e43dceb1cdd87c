// @vitest-environment jsdom
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import type { Edge } from '@xyflow/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { MindNodeRecord } from './records';
import { useDrawnSet, type DrawnSetInput } from './useDrawnSet';
import { CULL_ABOVE } from './visibility';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// A map large enough to be culled: a root and its children in a row, 200 px apart; the pane shows x 0 to 800.
const COUNT = CULL_ABOVE + 100;
const nodes = Array.from(
  { length: COUNT },
  (_, i) => ({ id: `n${i}`, position: { x: i * 200, y: 0 }, data: { parentId: i === 0 ? null : 'n0' } }) as unknown as MindNodeRecord,
);
const edges: Edge[] = nodes.slice(1).map((n) => ({ id: `e${n.id}`, source: 'n0', target: n.id }));
const sizes = new Map(nodes.map((n) => [n.id, { width: 100, height: 20 }]));
const pane = { clientWidth: 800, clientHeight: 600 } as HTMLDivElement;

let drawn: { nodes: string[]; edges: string[] } = { nodes: [], edges: [] };
function Drawing(input: DrawnSetInput) {
  const { shownNodes, shownEdges } = useDrawnSet(input);
  drawn = { nodes: shownNodes.map((n) => n.id), edges: shownEdges.map((e) => e.id) };
  return null;
}

let root: Root;
beforeEach(() => {
  root = createRoot(document.createElement('div'));
});
afterEach(() => act(() => root.unmount()));

const inPane = ['n0', 'n1', 'n2', 'n3', 'n4'];

describe('what the canvas draws of a large map', () => {
  it.each<[string, boolean, boolean, string[]]>([
    ['nothing before the first fit', false, false, []],
    ['the nodes in the pane once fitted', true, false, inPane],
    ['every node while the whole map is drawn for an image', false, true, nodes.map((n) => n.id)],
  ])('%s', (_name, fitted, wholeMap, expected) => {
    const input: DrawnSetInput = {
      nodes,
      edges,
      sizes,
      viewport: { x: 0, y: 0, zoom: 1 },
      pane,
      margin: 0,
      wholeMap,
      fitted: { current: fitted },
      drag: null,
      rebuiltAt: { current: null },
    };
    act(() => root.render(createElement(Drawing, input)));
    expect(drawn.nodes).toEqual(expected);
    // Only the edges between drawn nodes are drawn.
    expect(drawn.edges).toEqual(expected.filter((id) => id !== 'n0').map((id) => `e${id}`));
  });
});
