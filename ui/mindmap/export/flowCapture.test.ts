// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  BUSY_CLASS,
  exportFlowImage,
  exportNodeFilter,
  fitPixelRatio,
  MAX_CANVAS_PIXELS,
  MAX_CANVAS_SIDE,
  withWholeMap,
  type CapturedNode,
} from './flowCapture';
import { rasterizeSvgText, type RasterRequest } from './svgRaster';

vi.mock('./svgRaster', () => ({ rasterizeSvgText: vi.fn() }));

const raster = vi.mocked(rasterizeSvgText);
const request = (): RasterRequest => raster.mock.calls[0]![0];

/** Two nodes whose boxes span x −200…300 and y −20…280: 500 × 300 map units. */
const spanning: CapturedNode[] = [
  { position: { x: -200, y: 0 }, measured: { width: 100, height: 40 } },
  { position: { x: 200, y: 250 }, width: 100, height: 60 },
];

function node(x: number, y: number, width: number, height: number): CapturedNode {
  return { position: { x, y: y + height / 2 }, measured: { width, height } };
}

/** The image's SVG, parsed, and the copy of the viewport in it. */
function parsed(text: string): { svg: Element; copy: HTMLElement } {
  const svg = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
  return { svg, copy: svg.querySelector<HTMLElement>('.react-flow__viewport')! };
}

let viewport: HTMLElement;
beforeEach(() => {
  raster.mockReset().mockResolvedValue(new Blob(['PNG'], { type: 'image/png' }));
  document.body.innerHTML = `
    <div class="rf-host mindmap-host" style="--ql-text: var(--ed-text)"><div class="react-flow">
      <div class="react-flow__viewport" style="transform: translate(13px, 7px) scale(0.4)">
        <div class="react-flow__edges">
          <svg style="z-index: 0"><g><path class="react-flow__edge-path" style="stroke: red" d="M0 0L1 1"/></g></svg>
          <svg viewBox="0 0 5 5" width="5"><g><path class="react-flow__edge-path" d="M0 0L1 1"/></g></svg>
        </div>
        <div class="react-flow__node"><span class="rf-mind-toggle"></span><div class="rf-mind-node">Garden</div>
          <div class="react-flow__handle react-flow__handle-left"></div></div>
      </div>
    </div></div>`;
  viewport = document.querySelector('.react-flow__viewport')!;
});
afterEach(() => document.documentElement.removeAttribute('style'));

describe('exportFlowImage', () => {
  it.each(['translate(13px, 7px) scale(0.4)', 'translate(-900px, 40px) scale(3)', 'none'])(
    'nodes spanning 500 × 300 give a 1240 × 840 PNG with the box 60 units in, whatever the view (%s)',
    async (transform) => {
      viewport.style.transform = transform;
      const blob = await exportFlowImage('png', spanning, viewport);
      const { text, width, height, pixelRatio, background } = request();
      expect([width * pixelRatio, height * pixelRatio]).toEqual([1240, 840]);
      expect(background).toBe('#ffffff');
      const { svg, copy } = parsed(text);
      expect([svg.getAttribute('width'), svg.getAttribute('height'), svg.getAttribute('viewBox')]).toEqual(['620', '420', '0 0 620 420']);
      expect([copy.style.width, copy.style.height, copy.style.transform]).toEqual(['620px', '420px', 'translate(260px, 80px) scale(1)']);
      expect(await blob?.text()).toBe('PNG');
      expect(viewport.style.transform).toBe(transform);
    },
  );

  it('honours padding and background, and gives the SVG text without drawing it', async () => {
    const blob = await exportFlowImage('svg', spanning, viewport, { padding: 10, backgroundColor: 'rgb(1, 2, 3)', pixelRatio: 1 });
    expect(raster).not.toHaveBeenCalled();
    expect(blob?.type).toBe('image/svg+xml');
    const { svg, copy } = parsed(await blob!.text());
    expect([svg.getAttribute('width'), svg.getAttribute('height')]).toEqual(['520', '320']);
    expect(copy.style.transform).toBe('translate(210px, 30px) scale(1)');
    expect(copy.style.backgroundColor).toBe('rgb(1, 2, 3)');
  });

  it('copies the nodes once, without fold toggles and handles, inside stand-ins for its ancestors, with the page rules once', async () => {
    const sheet = document.createElement('style');
    sheet.textContent = '.rf-mind-node { color: rgb(9, 9, 9) }';
    document.head.append(sheet);
    try {
      const { svg, copy } = parsed(await (await exportFlowImage('svg', spanning, viewport))!.text());
      expect(svg.querySelectorAll('.rf-mind-node')).toHaveLength(1);
      expect(svg.querySelector('.rf-mind-toggle, .react-flow__handle')).toBeNull();
      expect(viewport.querySelectorAll('.rf-mind-toggle, .react-flow__handle')).toHaveLength(2);
      const styles = Array.from(svg.querySelectorAll('style'), (style) => style.textContent);
      expect(styles).toHaveLength(1);
      expect(styles[0]!.match(/\.rf-mind-node \{/g)).toHaveLength(1);
      const host = copy.parentElement!.parentElement!;
      expect([host.className, host.style.display, copy.parentElement!.className, copy.parentElement!.style.display]).toEqual([
        'rf-host mindmap-host',
        'contents',
        'react-flow',
        'contents',
      ]);
      // The stand-ins keep their classes for the rules, not their own style.
      expect(host.style.getPropertyValue('--ql-text')).toBe('');
    } finally {
      sheet.remove();
    }
  });

  it('gives the viewport what it inherits on the page: set variables and inherited properties, not unset variables nor colours following the text', async () => {
    const parent = viewport.parentElement!;
    const native = window.getComputedStyle;
    const inherited: Record<string, string> = {
      '--ql-accent': ' #dd7878',
      '--ql-text': '',
      color: 'rgb(42, 42, 46)',
      '-webkit-text-fill-color': 'rgb(42, 42, 46)',
      '-webkit-text-stroke-color': 'rgb(1, 1, 1)',
      'font-family': 'system-ui',
      // Not listed by the engine: found in the page's rules.
      '--ed-bg': '#1e1f22',
    };
    const names = Object.keys(inherited).filter((name) => name !== '--ed-bg');
    const sheet = document.createElement('style');
    sheet.textContent = '.dark-theme { --ed-bg: #1e1f22 }';
    document.head.append(sheet);
    const spy = vi.spyOn(window, 'getComputedStyle').mockImplementation((element, pseudo) =>
      element === parent
        ? ({ length: names.length, item: (i: number) => names[i]!, getPropertyValue: (name: string) => inherited[name] ?? '' } as unknown as CSSStyleDeclaration)
        : native.call(window, element, pseudo),
    );
    try {
      const { copy } = parsed(await (await exportFlowImage('svg', spanning, viewport))!.text());
      const style = copy.parentElement!.style;
      expect(
        ['display', '--ql-accent', '--ql-text', 'color', '-webkit-text-fill-color', '-webkit-text-stroke-color', 'font-family', '--ed-bg'].map(
          (name) => style.getPropertyValue(name),
        ),
      ).toEqual(['contents', '#dd7878', '', 'rgb(42, 42, 46)', '', 'rgb(1, 1, 1)', 'system-ui', '#1e1f22']);
    } finally {
      spy.mockRestore();
      sheet.remove();
    }
  });

  it('gives nothing without nodes, capturing nothing', async () => {
    await expect(exportFlowImage('png', [], viewport)).resolves.toBeNull();
    expect(raster).not.toHaveBeenCalled();
  });

  it.each([
    ['the side limit', node(0, 0, 9000, 100), MAX_CANVAS_SIDE / 9120],
    ['the pixel limit', node(0, 0, 5000, 5000), Math.sqrt(MAX_CANVAS_PIXELS) / 5120],
    ['a 270,000 px tall map', node(0, 0, 200, 270_000), MAX_CANVAS_SIDE / 270_120],
  ])('lowers the pixel ratio at %s', async (_, big, ratio) => {
    await exportFlowImage('png', [big], viewport);
    expect(request().pixelRatio).toBeCloseTo(ratio, 9);
  });

  it('pins the edges and carries the root variables in the copy, and leaves the page as it was, also when drawing fails', async () => {
    document.documentElement.style.setProperty('--accent', '#123456');
    document.documentElement.style.setProperty('--ed-check-radius', '3px');
    const before = viewport.outerHTML;
    raster.mockRejectedValue(new Error('tainted canvas'));
    await expect(exportFlowImage('png', spanning, viewport)).rejects.toThrow('tainted canvas');
    expect(viewport.outerHTML).toBe(before);
    const { copy } = parsed(request().text);
    const edges = Array.from(copy.querySelectorAll('.react-flow__edges > svg'));
    expect(edges.map((s) => [s.getAttribute('viewBox'), s.getAttribute('width'), s.getAttribute('height')])).toEqual([
      ['-260 -80 620 420', '620', '420'],
      ['-260 -80 620 420', '620', '420'],
    ]);
    expect([(edges[0] as SVGSVGElement).style.left, (edges[0] as SVGSVGElement).style.top]).toEqual(['-260px', '-80px']);
    expect(['--accent', '--ed-check-radius'].map((name) => copy.style.getPropertyValue(name))).toEqual(['#123456', '3px']);
  });

  it('carries the theme colours of each diagram onto its copy, since its drawing reads them', async () => {
    const sheet = document.createElement('style');
    sheet.textContent = '.dark .ql-mermaid { --mermaid-fg: #d6d6da; --mermaid-surface: #2c2d31; }';
    document.head.append(sheet);
    viewport.classList.add('dark');
    viewport.insertAdjacentHTML('beforeend', '<div class="react-flow__node"><div class="ql-mermaid" style="max-width: 9px"><svg></svg></div></div>');
    const diagram = viewport.querySelector<HTMLElement>('.ql-mermaid')!;
    let text: string;
    try {
      text = await (await exportFlowImage('svg', spanning, viewport))!.text();
    } finally {
      sheet.remove();
    }
    const copied = parsed(text).copy.querySelector<HTMLElement>('.ql-mermaid')!;
    expect(['--mermaid-fg', '--mermaid-surface', '--mermaid-line', 'max-width'].map((name) => copied.style.getPropertyValue(name))).toEqual([
      '#d6d6da',
      '#2c2d31',
      '',
      '9px',
    ]);
    expect(diagram.getAttribute('style')).toBe('max-width: 9px');
  });
});

describe('fitPixelRatio', () => {
  it.each([
    [620, 420, 2, 2],
    [9120, 220, 2, MAX_CANVAS_SIDE / 9120],
    [220, 9120, 3, MAX_CANVAS_SIDE / 9120],
    [5120, 5120, 2, 1.5625],
    [16_384, 16_384, 1, Math.sqrt(MAX_CANVAS_PIXELS) / 16_384],
  ])('%d × %d at %d → %d', (width, height, wanted, expected) => {
    const ratio = fitPixelRatio(width, height, wanted);
    expect(ratio).toBeCloseTo(expected, 12);
    // A canvas takes whole pixels, cutting off the fraction.
    const [w, h] = [Math.floor(width * ratio), Math.floor(height * ratio)];
    expect(Math.max(w, h)).toBeLessThanOrEqual(MAX_CANVAS_SIDE);
    expect(w * h).toBeLessThanOrEqual(MAX_CANVAS_PIXELS);
  });
});

describe('exportNodeFilter', () => {
  it.each([
    ['react-flow__handle react-flow__handle-left', false],
    ['rf-mind-toggle', false],
    ['react-flow__node rf-node', true],
    ['', true],
  ])('class "%s" → %s', (className, kept) => {
    const element = document.createElement('div');
    element.className = className;
    expect(exportNodeFilter(element)).toBe(kept);
  });
});

describe('withWholeMap', () => {
  const runs: Array<[string, () => Promise<string>, string]> = [
    ['succeeds', async () => 'image', 'image'],
    ['fails', async () => Promise.reject(new Error('broken')), 'broken'],
  ];
  it.each(runs)('draws every node for a capture that %s, then only the view again, with a busy pointer meanwhile', async (_, run, outcome) => {
    const steps: string[] = [];
    const showAll = async (on: boolean) => void steps.push(`all ${on}`);
    const result = withWholeMap(showAll, async () => {
      steps.push(`run, busy ${document.documentElement.classList.contains(BUSY_CLASS)}`);
      return run();
    });
    await expect(result.catch((error: Error) => error.message)).resolves.toBe(outcome);
    expect(steps).toEqual(['all true', 'run, busy true', 'all false']);
    expect(document.documentElement.classList.contains(BUSY_CLASS)).toBe(false);
  });

  it('lets the map draw only what is in view again once the copy is taken, before the PNG is drawn, and only once', async () => {
    const steps: string[] = [];
    raster.mockImplementation(async () => {
      steps.push('drawn');
      return new Blob(['PNG']);
    });
    await withWholeMap(
      async (on) => void steps.push(`all ${on}`),
      () => exportFlowImage('png', spanning, viewport),
    );
    expect(steps).toEqual(['all true', 'all false', 'drawn']);
  });
});
