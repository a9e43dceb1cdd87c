// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toPng, toSvg } from 'html-to-image';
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

vi.mock('html-to-image', () => ({ toPng: vi.fn(), toSvg: vi.fn() }));

type CaptureOptions = { width: number; height: number; pixelRatio?: number; backgroundColor: string; style: Record<string, string> };
const png = vi.mocked(toPng);
const svg = vi.mocked(toSvg);
const optionsOf = (mock: typeof png | typeof svg) => mock.mock.calls[0]![1] as CaptureOptions;

/** Two nodes whose boxes span x −200…300 and y −20…280: 500 × 300 map units. */
const spanning: CapturedNode[] = [
  { position: { x: -200, y: 0 }, measured: { width: 100, height: 40 } },
  { position: { x: 200, y: 250 }, width: 100, height: 60 },
];

function node(x: number, y: number, width: number, height: number): CapturedNode {
  return { position: { x, y: y + height / 2 }, measured: { width, height } };
}

let viewport: HTMLElement;
beforeEach(() => {
  png.mockReset().mockResolvedValue(`data:image/png;base64,${btoa('PNG')}`);
  svg.mockReset().mockResolvedValue(`data:image/svg+xml;charset=utf-8,${encodeURIComponent('<svg>a b%</svg>')}`);
  document.body.innerHTML = `
    <div class="react-flow__viewport" style="transform: translate(13px, 7px) scale(0.4)">
      <div class="react-flow__edges">
        <svg style="z-index: 0"><g><path class="react-flow__edge-path" style="stroke: red" d="M0 0L1 1"/></g></svg>
        <svg viewBox="0 0 5 5" width="5"><g><path class="react-flow__edge-path" d="M0 0L1 1"/></g></svg>
      </div>
      <div class="react-flow__node"><span class="rf-mind-toggle"></span></div>
    </div>`;
  viewport = document.querySelector('.react-flow__viewport')!;
});
afterEach(() => document.documentElement.removeAttribute('style'));

describe('exportFlowImage', () => {
  it.each(['translate(13px, 7px) scale(0.4)', 'translate(-900px, 40px) scale(3)', 'none'])(
    'nodes spanning 500 × 300 give a 1240 × 840 PNG with the box 60 units in, whatever the view (%s)',
    async (transform) => {
      viewport.style.transform = transform;
      const blob = await exportFlowImage('png', spanning, viewport);
      const options = optionsOf(png);
      expect([options.width * options.pixelRatio!, options.height * options.pixelRatio!]).toEqual([1240, 840]);
      expect(options.style).toEqual({ width: '620px', height: '420px', transform: 'translate(260px, 80px) scale(1)' });
      expect(options.backgroundColor).toBe('#ffffff');
      expect(blob?.type).toBe('image/png');
      expect(await blob?.text()).toBe('PNG');
      expect(viewport.style.transform).toBe(transform);
    },
  );

  it('honours padding, background and ratio, and gives SVG text decoded', async () => {
    const blob = await exportFlowImage('svg', spanning, viewport, { padding: 10, backgroundColor: 'rgb(1, 2, 3)', pixelRatio: 1 });
    expect(optionsOf(svg)).toMatchObject({ width: 520, height: 320, backgroundColor: 'rgb(1, 2, 3)' });
    expect(optionsOf(svg).style.transform).toBe('translate(210px, 30px) scale(1)');
    expect(blob?.type).toBe('image/svg+xml');
    expect(await blob?.text()).toBe('<svg>a b%</svg>');
  });

  it('gives nothing without nodes, capturing nothing', async () => {
    await expect(exportFlowImage('png', [], viewport)).resolves.toBeNull();
    expect(png).not.toHaveBeenCalled();
  });

  it.each([
    ['the side limit', node(0, 0, 9000, 100), MAX_CANVAS_SIDE / 9120],
    ['the pixel limit', node(0, 0, 5000, 5000), Math.sqrt(MAX_CANVAS_PIXELS) / 5120],
    ['a 270,000 px tall map', node(0, 0, 200, 270_000), MAX_CANVAS_SIDE / 270_120],
  ])('lowers the pixel ratio at %s', async (_, big, ratio) => {
    await exportFlowImage('png', [big], viewport);
    expect(optionsOf(png).pixelRatio).toBeCloseTo(ratio, 9);
  });

  it('pins the edges and carries the root variables while capturing, and undoes it all when the capture throws', async () => {
    document.documentElement.style.setProperty('--accent', '#123456');
    document.documentElement.style.setProperty('--ed-check-radius', '3px');
    const before = viewport.outerHTML;
    let during: unknown;
    png.mockImplementation(async () => {
      const [first, second] = viewport.querySelectorAll('.react-flow__edges > svg');
      during = {
        boxes: [first, second].map((s) => [s!.getAttribute('viewBox'), s!.getAttribute('width'), s!.getAttribute('height')]),
        place: [(first as SVGSVGElement).style.left, (first as SVGSVGElement).style.top],
        variables: ['--accent', '--ed-check-radius'].map((name) => viewport.style.getPropertyValue(name)),
      };
      throw new Error('tainted canvas');
    });
    await expect(exportFlowImage('png', spanning, viewport)).rejects.toThrow('tainted canvas');
    expect(during).toEqual({
      boxes: [
        ['-260 -80 620 420', '620', '420'],
        ['-260 -80 620 420', '620', '420'],
      ],
      place: ['-260px', '-80px'],
      variables: ['#123456', '3px'],
    });
    expect(viewport.outerHTML).toBe(before);
  });

  it('carries the theme colours of each diagram onto it while capturing, since its drawing reads them', async () => {
    const sheet = document.createElement('style');
    sheet.textContent = '.dark .ql-mermaid { --mermaid-fg: #d6d6da; --mermaid-surface: #2c2d31; }';
    document.head.append(sheet);
    viewport.classList.add('dark');
    viewport.insertAdjacentHTML('beforeend', '<div class="react-flow__node"><div class="ql-mermaid" style="max-width: 9px"><svg></svg></div></div>');
    const diagram = viewport.querySelector<HTMLElement>('.ql-mermaid')!;
    let during: string[] = [];
    svg.mockImplementation(async () => {
      during = ['--mermaid-fg', '--mermaid-surface', '--mermaid-line', 'max-width'].map((name) => diagram.style.getPropertyValue(name));
      return 'data:image/svg+xml;charset=utf-8,%3Csvg%2F%3E';
    });
    try {
      await exportFlowImage('svg', spanning, viewport);
    } finally {
      sheet.remove();
    }
    expect(during).toEqual(['#d6d6da', '#2c2d31', '', '9px']);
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
});
