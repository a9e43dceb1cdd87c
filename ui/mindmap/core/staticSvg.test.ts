// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import type { MindDirection } from '../directions';
import { fishboneRunFromAngle } from '../layout';
import { renderStaticMindMapSvg, staticAttachPoint, staticEdgePath } from './staticSvg';

const SVG_NS = 'http://www.w3.org/2000/svg';
const XHTML_NS = 'http://www.w3.org/1999/xhtml';
const THEME = '#4a7cf0';

interface DrawnNode {
  text: string;
  x: number;
  y: number;
  width: number;
  height: number;
  classes: string;
  colour: string;
  html: string;
}

/** The drawing's node boxes, by their text. */
function nodesOf(svg: SVGSVGElement): Map<string, DrawnNode> {
  const out = new Map<string, DrawnNode>();
  for (const frame of Array.from(svg.children).filter((el) => el.localName === 'foreignObject')) {
    expect(frame.namespaceURI).toBe(SVG_NS);
    expect(frame.children).toHaveLength(1);
    const div = frame.children[0] as HTMLElement;
    expect(div.namespaceURI).toBe(XHTML_NS);
    const num = (name: string) => Number(frame.getAttribute(name));
    out.set(div.textContent!, {
      text: div.textContent!,
      x: num('x'),
      y: num('y'),
      width: num('width'),
      height: num('height'),
      classes: div.getAttribute('class')!,
      colour: div.style.getPropertyValue('--ql-node-color'),
      html: div.innerHTML,
    });
  }
  return out;
}

function pathsOf(svg: SVGSVGElement): { d: string; stroke: string }[] {
  return Array.from(svg.querySelectorAll('path')).map((p) => {
    expect([p.getAttribute('fill'), p.getAttribute('stroke-width')]).toEqual(['none', '2']);
    return { d: p.getAttribute('d')!, stroke: p.getAttribute('stroke')! };
  });
}

/** Each number of `actual` within 1e-9 of the one of `expected`. */
function expectClose(actual: readonly (number | undefined)[], expected: readonly number[]): void {
  expect(actual).toHaveLength(expected.length);
  expected.forEach((value, i) => expect(actual[i]).toBeCloseTo(value, 9));
}

/** The numbers of a path's data, in order. */
const numbersOf = (d: string) => (d.match(/-?[\d.]+(?:e-?\d+)?/g) ?? []).map(Number);

describe('static mind map drawing', () => {
  it.each<MindDirection>(['right', 'left', 'side'])('draws an empty block %s as one "Mind Map" root centred at the origin', (direction) => {
    const svg = renderStaticMindMapSvg('', direction);
    expect(svg.namespaceURI).toBe(SVG_NS);
    expect(svg.getAttribute('class')).toBe('ql-static-svg');
    expect([svg.getAttribute('viewBox'), svg.getAttribute('width'), svg.getAttribute('height')]).toEqual(['-56.5 -29 113 58', '113', '58']);
    expect(pathsOf(svg)).toEqual([]);
    expect([...nodesOf(svg).values()]).toEqual([
      { text: 'Mind Map', x: -42.5, y: -15, width: 85, height: 30, classes: 'ql-static-node root', colour: THEME, html: '<span>Mind Map</span>' },
    ]);
  });

  it('draws a heading tree to the right: boxes, curves from the root centre to the children\'s bottom lines, the view box', () => {
    const svg = renderStaticMindMapSvg('# Root\n## A\n## B', 'right');
    const nodes = nodesOf(svg);
    // Frames give the top; the layout's y is the centre, 15 below it.
    expect([...nodes.values()].map((n) => [n.text, n.x, n.y + n.height / 2, n.width, n.height, n.classes, n.colour])).toEqual([
      ['Root', -27, 15, 54, 30, 'ql-static-node root', THEME],
      ['A', 87, -23, 46, 30, 'ql-static-node underline', '#dd7878'],
      ['B', 87, 23, 46, 30, 'ql-static-node underline', '#ea76cb'],
    ]);
    expect(pathsOf(svg)).toEqual([
      { d: 'M 27,15 C 57,15 57,-8 87,-8', stroke: '#dd7878' },
      { d: 'M 27,15 C 57,15 57,38 87,38', stroke: '#ea76cb' },
    ]);
    expect(svg.getAttribute('viewBox')).toBe('-41 -52 188 104');
    expect([svg.getAttribute('width'), svg.getAttribute('height')]).toEqual(['188', '104']);
    // Edges come first, so the nodes cover their ends.
    expect(Array.from(svg.children).map((el) => el.localName)).toEqual(['path', 'path', 'foreignObject', 'foreignObject', 'foreignObject']);
  });

  it('draws pills with edges on their centre lines when circular depth reaches them', () => {
    const svg = renderStaticMindMapSvg('# Root\n## A\n### A1', 'right', { circularDepth: 2 });
    const nodes = nodesOf(svg);
    expect([...nodes.values()].map((n) => n.classes)).toEqual(['ql-static-node root', 'ql-static-node pill', 'ql-static-node underline']);
    const a = nodes.get('A')!;
    const a1 = nodes.get('A1')!;
    const [, toA, toA1] = [null, ...pathsOf(svg).map((p) => numbersOf(p.d))];
    // Root to A ends on A's centre line; A to A1 leaves from A's centre and ends on A1's bottom.
    expectClose(toA!.slice(-2), [a.x, a.y + a.height / 2]);
    expectClose(toA1!.slice(0, 2), [a.x + a.width, a.y + a.height / 2]);
    expectClose(toA1!.slice(-2), [a1.x, a1.y + a1.height]);
  });

  it('colours every branch with the theme colour when colours are off, and takes the other options', () => {
    const svg = renderStaticMindMapSvg('# R\n## A\n## B', 'side', { colorful: false, themeColor: '#00aa00', svgClass: 'mine', nodeClass: 'box' });
    expect(svg.getAttribute('class')).toBe('mine');
    expect(pathsOf(svg).map((p) => p.stroke)).toEqual(['#00aa00', '#00aa00']);
    expect([...nodesOf(svg).values()].map((n) => [n.classes, n.colour])).toEqual([
      ['box root', '#00aa00'],
      ['box underline', '#00aa00'],
      ['box underline', '#00aa00'],
    ]);
  });

  it('titles a block without an opening level-1 heading', () => {
    expect([...nodesOf(renderStaticMindMapSvg('- a', 'right', { title: 'Plan' })).keys()]).toEqual(['Plan', 'a']);
    expect([...nodesOf(renderStaticMindMapSvg('- a', 'right')).keys()]).toEqual(['Mind Map', 'a']);
  });

  it('draws top-down edges from bottom to top with vertical tangents, in boxed nodes', () => {
    const svg = renderStaticMindMapSvg('# R\n## A\n## B', 'down');
    const nodes = nodesOf(svg);
    const r = nodes.get('R')!;
    const a = nodes.get('A')!;
    expect([...nodes.values()].map((n) => n.classes)).toEqual(['ql-static-node root', 'ql-static-node boxed', 'ql-static-node boxed']);
    const [sx, sy, c1x, c1y, c2x, c2y, tx, ty] = numbersOf(pathsOf(svg)[0]!.d);
    expectClose([sx, sy], [r.x + r.width / 2, r.y + r.height]);
    expectClose([tx, ty], [a.x + a.width / 2, a.y]);
    expectClose([c1x, c1y, c2x, c2y], [sx!, sy! + (ty! - sy!) / 2, tx!, ty! - (ty! - sy!) / 2]);
  });

  it('draws a radial map as circles with their line limit, joined centre to centre by straight lines', () => {
    const svg = renderStaticMindMapSvg('# Mind Map\n## Mind Map\n### Leaf', 'radial');
    const [root, first, leaf] = [...svg.querySelectorAll('foreignObject')].map((frame) => {
      const div = frame.children[0] as HTMLElement;
      return { w: Number(frame.getAttribute('width')), h: Number(frame.getAttribute('height')), x: Number(frame.getAttribute('x')), y: Number(frame.getAttribute('y')), div };
    });
    expect([root!.w, root!.h, first!.w, first!.h, leaf!.w]).toEqual([96, 96, 72, 72, 52]);
    expect(root!.div.getAttribute('class')).toBe('ql-static-node root radial radial-0');
    expect(first!.div.getAttribute('class')).toBe('ql-static-node boxed radial radial-1');
    expect(leaf!.div.getAttribute('class')).toBe('ql-static-node boxed radial radial-2');
    expect(root!.div.innerHTML).toBe('<span style="max-width:65px">Mind Map</span>');
    expect(first!.div.innerHTML).toBe('<span style="max-width:55px">Mind Map</span>');
    expect([root!.x, root!.y]).toEqual([-48, -48]);
    const [toFirst] = pathsOf(svg);
    expect(toFirst!.d).toMatch(/^M 0,0 L \S+,\S+$/);
    expectClose(numbersOf(toFirst!.d).slice(2), [first!.x + 36, first!.y + 36]);
  });

  it('draws a fishbone: bones from the head along the spine to each category, horizontal ribs ending on the bone', () => {
    const svg = renderStaticMindMapSvg('# Head\n## Cat\n- one\n- two\n## Other', 'fishbone');
    const nodes = nodesOf(svg);
    expect([...nodes.values()].map((n) => [n.text, n.classes])).toEqual([
      ['Head', 'ql-static-node root fish-head'],
      ['one', 'ql-static-node boxed fish-cause'],
      ['two', 'ql-static-node boxed fish-cause'],
      ['Cat', 'ql-static-node boxed fish-category'],
      ['Other', 'ql-static-node boxed fish-category'],
    ]);
    const paths = pathsOf(svg);
    const run = fishboneRunFromAngle(60);
    const head = nodes.get('Head')!;
    const cat = nodes.get('Cat')!;
    const [ribOne, ribTwo, bone, otherBone] = paths;
    // The bone: from the head's left centre along the spine to its base, then to the category's bottom centre.
    const [hx, hy, baseX, spineY, cx, cy] = numbersOf(bone!.d);
    expect(bone!.d).toMatch(/^M \S+ L \S+ L \S+$/);
    expectClose([hx, hy, spineY], [head.x, 0, 0]);
    expect(cx).toBeCloseTo(cat.x + cat.width / 2, 9);
    expect(cy).toBeCloseTo(cat.y + cat.height, 9);
    expect((baseX! - cx!) / Math.abs(cy!)).toBeCloseTo(run, 9);
    expect([bone!.stroke, otherBone!.stroke]).toEqual([THEME, THEME]);
    // Each rib: from the cause's right centre straight left... to the bone at the same height.
    for (const [rib, name] of [
      [ribOne!, 'one'],
      [ribTwo!, 'two'],
    ] as const) {
      const cause = nodes.get(name)!;
      const [sx, sy, ex, ey] = numbersOf(rib.d);
      expect(rib.d).toMatch(/^M \S+ L \S+$/);
      expectClose([sx, sy], [cause.x + cause.width, cause.y + cause.height / 2]);
      expect(ey).toBe(sy);
      expect(ex).toBeCloseTo(baseX! - Math.abs(sy!) * run, 9);
      expect(rib.stroke).toBe('#dd7878');
    }
    expect(numbersOf(otherBone!.d)[5]).toBeGreaterThan(0); // the second category lies below the spine
  });

  it('shows user text as text: markup is escaped, never made into elements', () => {
    const topic = '<img src=x onerror="alert(1)"> & <script>bad()</script>';
    const svg = renderStaticMindMapSvg(`# ${topic}\n## <b>x</b>`, 'right', { title: '<i>t</i>' });
    expect(svg.querySelectorAll('img, script, b, i')).toHaveLength(0);
    expect([...nodesOf(svg).keys()]).toEqual([topic, '<b>x</b>']);
    const titled = renderStaticMindMapSvg('- a', 'right', { title: '<i>t</i>' });
    expect(titled.querySelectorAll('i')).toHaveLength(0);
    expect([...nodesOf(titled).keys()][0]).toBe('<i>t</i>');
  });

  it('renders topic Markdown inside the node boxes, in one span that keeps its spaces', () => {
    const svg = renderStaticMindMapSvg('# **Bold** and `code`', 'right');
    expect(nodesOf(svg).get('Bold and code')!.html).toBe('<span><strong>Bold</strong> and <code>code</code></span>');
  });
});

describe('edge helpers', () => {
  const box = { x: 10, y: 20, w: 40, h: 30 };
  it.each([
    ['L', true, [10, 20]],
    ['R', true, [50, 20]],
    ['L', false, [10, 35]],
    ['R', false, [50, 35]],
    ['T', false, [30, 5]],
    ['B', true, [30, 35]],
    ['C', false, [30, 20]],
  ] as const)('attach point %s (centre line %s)', (side, centre, expected) => {
    expect(staticAttachPoint(side, box, centre)).toEqual(expected);
  });

  it.each([
    [[0, 0], [100, 40], 'R', 'M 0,0 C 50,0 50,40 100,40'],
    [[0, 0], [-100, 0.5], 'L', 'M 0,0 C -50,0 -50,0.5 -100,0.5'],
    [[0, 10], [30, 70], 'B', 'M 0,10 C 0,40 30,40 30,70'],
    [[0, -10], [30, -70], 'T', 'M 0,-10 C 0,-40 30,-40 30,-70'],
  ] as const)('curve from %j to %j leaving %s', (s, t, side, d) => {
    expect(staticEdgePath(s, t, side)).toBe(d);
  });
});
