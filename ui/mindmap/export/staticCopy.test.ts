// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Edge } from '@xyflow/react';
import type { MindNodeData, MindNodeRecord } from '../canvas/records';
import { BUSY_CLASS, exportMapImage } from './flowCapture';
import { copyFromRecords, EDGES_PLACE, type DrawnMap } from './staticCopy';
import { rasterizeSvgText } from './svgRaster';

vi.mock('./svgRaster', () => ({ rasterizeSvgText: vi.fn() }));

/** A record as the canvas makes it, with what the copy reads. */
function record(id: string, x: number, y: number, data: Partial<MindNodeData> = {}, selected = false): MindNodeRecord {
  return {
    id,
    type: 'mind',
    position: { x, y },
    selected,
    draggable: true,
    style: { '--ql-accent': '#d94f70' } as MindNodeRecord['style'],
    data: { html: id, number: '', depth: 1, isRoot: false, circular: false, radial: false, handles: [], ...data } as MindNodeData,
  };
}

const SIZES = new Map([
  ['root', { width: 100, height: 40 }],
  ['a', { width: 80, height: 30 }],
  ['b', { width: 60, height: 20 }],
]);

function map(records: MindNodeRecord[], edges: Edge[] = []): DrawnMap {
  return { records, edges, sizes: SIZES };
}

let viewport: HTMLElement;
beforeEach(() => {
  vi.mocked(rasterizeSvgText).mockReset().mockResolvedValue(new Blob(['PNG'], { type: 'image/png' }));
  document.body.innerHTML = `
    <div class="rf-host"><div class="react-flow">
      <div class="react-flow__viewport" style="transform: translate(13px, 7px) scale(0.4)">
        <div class="react-flow__edges"><svg class="react-flow__marker"><defs></defs></svg>
          <svg><g><path class="react-flow__edge-path" d="M0 0L1 1"/></g></svg></div>
        <div class="react-flow__edgelabel-renderer"></div>
        <div class="react-flow__nodes"><div class="react-flow__node" data-id="root">on screen</div></div>
        <div class="react-flow__viewport-portal"><img class="rf-garden" src="data:image/png;base64,AA=="></div>
      </div>
    </div></div>`;
  viewport = document.querySelector('.react-flow__viewport')!;
});
afterEach(() => {
  document.body.innerHTML = '';
});

describe('copyFromRecords', () => {
  it('draws every record as its node view at its place, whatever the page draws, and keeps the other layers', async () => {
    const records = [
      record('root', 0, 0, { html: 'Garden <strong>plan</strong>', depth: 0, isRoot: true, circular: true, handles: ['right-source'] }),
      record('a', 200, -50, { html: '<table><tr><td>Bed</td></tr></table>', number: '1', handles: ['left-target'] }, true),
      record('b', 200, 50, { html: 'Tom &amp; Ann' }),
    ];
    const before = viewport.outerHTML;
    const { copy } = await copyFromRecords(viewport, map(records));
    expect(viewport.outerHTML).toBe(before);
    expect(Array.from(copy.children, (child) => child.className)).toEqual([
      'react-flow__edges',
      'react-flow__edgelabel-renderer',
      'react-flow__nodes',
      'react-flow__viewport-portal',
    ]);
    expect(copy.querySelector('.rf-garden')).not.toBeNull();
    const wrappers = Array.from(copy.querySelectorAll<HTMLElement>('.react-flow__nodes > .react-flow__node'));
    expect(wrappers.map((w) => [w.dataset.id, w.style.transform, w.style.zIndex, w.style.getPropertyValue('--ql-accent')])).toEqual([
      ['root', 'translate(0px,-20px)', '0', '#d94f70'],
      ['a', 'translate(200px,-65px)', '1000', '#d94f70'],
      ['b', 'translate(200px,40px)', '0', '#d94f70'],
    ]);
    const nodes = wrappers.map((w) => w.firstElementChild as HTMLElement);
    expect(nodes.map((n) => n.className)).toEqual([
      'rf-mind-node root circular rf-depth-0',
      'rf-mind-node numbered rf-depth-1 selected',
      'rf-mind-node rf-depth-1',
    ]);
    expect(nodes.map((n) => n.querySelector('.rf-mind-body')!.innerHTML)).toEqual([
      'Garden <strong>plan</strong>',
      '<table><tbody><tr><td>Bed</td></tr></tbody></table>',
      'Tom &amp; Ann',
    ]);
    expect(nodes[1]!.querySelector('.rf-mind-num')?.textContent).toBe('1');
    expect(copy.querySelector('.react-flow__handle, .rf-mind-toggle')).toBeNull();
    // Laid out beside the map to find its sizes and points, and taken out again.
    expect(document.querySelectorAll('.rf-mind-node, .react-flow__handle')).toHaveLength(0);
  });

  it('draws every edge in one drawing, in the shape of its type, in its record colour, from the points its nodes place', async () => {
    const records = [record('root', 0, 0, { handles: ['right-source'] }), record('a', 200, -50, { handles: ['left-target'] }), record('b', 200, 50, { handles: ['left-target'] })];
    const edge = (id: string, target: string, type: string, extra: Partial<Edge> = {}): Edge => ({
      id,
      source: 'root',
      target,
      sourceHandle: 'right-source',
      targetHandle: 'left-target',
      type,
      style: { stroke: '#d94f70' },
      ...extra,
    });
    const edges = [
      edge('e1', 'a', 'straight'),
      edge('e2', 'b', 'fishbone', { className: 'fish-rib-edge', data: { kind: 'rib', baseX: 150, runPerRise: 0.5 } }),
      edge('e3', 'missing', 'default'),
    ];
    const made = await copyFromRecords(viewport, map(records, edges));
    const layer = made.copy.querySelector('.react-flow__edges')!;
    expect(Array.from(layer.children, (child) => child.getAttribute('class') ?? '')).toEqual(['react-flow__marker', '']);
    // The edges go in as text where the one drawing's comment stands, once the copy is written out.
    expect(Array.from(layer.lastElementChild!.childNodes, (node) => [node.nodeType, node.textContent])).toEqual([[Node.COMMENT_NODE, EDGES_PLACE]]);
    const drawing = new DOMParser().parseFromString(`<svg xmlns="http://www.w3.org/2000/svg">${made.edges}</svg>`, 'image/svg+xml');
    const groups = Array.from(drawing.querySelectorAll('g[data-id]'));
    expect(groups.map((g) => [g.getAttribute('data-id'), g.getAttribute('class')])).toEqual([
      ['e1', 'react-flow__edge react-flow__edge-straight'],
      ['e2', 'react-flow__edge react-flow__edge-fishbone fish-rib-edge'],
    ]);
    const paths = groups.map((g) => g.querySelector('path')!);
    expect(paths.map((p) => [p.getAttribute('class'), p.getAttribute('fill'), p.getAttribute('style')])).toEqual([
      ['react-flow__edge-path', 'none', 'stroke: #d94f70'],
      ['react-flow__edge-path', 'none', 'stroke: #d94f70'],
    ]);
    // jsdom lays nothing out: every point sits at its node's corner; the middle of a right-facing one is a unit further.
    expect(paths[0]!.getAttribute('d')).toBe('M 1,-19.5L 200,-64.5');
    expect(paths[1]!.getAttribute('d')).toBe('M 200,40.5 L 129.75,40.5');
  });
});

describe('exportMapImage', () => {
  const drawnAs = (radial: boolean) => () =>
    map(
      [record('root', 0, 0, { radial, handles: ['right-source'] }), record('a', 200, -50, { radial, handles: ['left-target'] })],
      [{ id: 'e1', source: 'root', target: 'a', sourceHandle: 'right-source', targetHandle: 'left-target', type: 'straight' }],
    );

  it('captures a map whose nodes draw from their records without drawing it whole, with a busy pointer meanwhile', async () => {
    const showAll = vi.fn(async () => {});
    let busy = false;
    vi.mocked(rasterizeSvgText).mockImplementation(async () => {
      busy = document.documentElement.classList.contains(BUSY_CLASS);
      return new Blob(['PNG']);
    });
    expect(await (await exportMapImage('png', viewport, drawnAs(false), showAll))!.text()).toBe('PNG');
    expect(showAll).not.toHaveBeenCalled();
    expect(busy).toBe(true);
    const svg = await (await exportMapImage('svg', viewport, drawnAs(false), showAll))!.text();
    expect(svg).not.toContain('on screen');
    expect(svg.match(/class="react-flow__node /g)).toHaveLength(2);
    expect(svg.match(/<path d="M 1,-19.5 ?L 200,-64.5"/g)).toHaveLength(1);
    expect(svg).not.toContain(EDGES_PLACE);
    expect(svg).not.toContain('react-flow__handle');
  });

  it('captures a radial map from its records too', async () => {
    const showAll = vi.fn(async () => {});
    const svg = await (await exportMapImage('svg', viewport, drawnAs(true), showAll))!.text();
    expect(showAll).not.toHaveBeenCalled();
    expect(svg).not.toContain('on screen');
    expect(svg.match(/class="react-flow__node /g)).toHaveLength(2);
  });

  it.each([
    ['a node has no size to be placed by', () => ({ ...drawnAs(false)(), sizes: new Map([['root', { width: 100, height: 40 }]]) })],
    ['a radial node holds a table', () => map([record('root', 0, 0, { radial: true, html: '<table><tr><td>c</td></tr></table>' })])],
    ['a radial node holds a picture', () => map([record('root', 0, 0, { radial: true, html: 'a <img src="x.png">' })])],
  ])('draws a map whole and clones it when %s', async (_name, drawn) => {
    const steps: string[] = [];
    const svg = await (await exportMapImage('svg', viewport, drawn, async (on) => void steps.push(`all ${on}`)))!.text();
    expect(steps).toEqual(['all true', 'all false']);
    expect(svg).toContain('on screen');
  });
});
