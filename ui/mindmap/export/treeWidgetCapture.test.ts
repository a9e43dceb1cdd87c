// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { collectPageCss, inlineImages, pageStyleText } from './imageParts';
import { buildTreeWidgetSvg, serializeSvg, type TreeWidgetSource } from './treeWidgetCapture';

afterEach(() => {
  document.head.innerHTML = '';
  document.body.innerHTML = '';
  document.documentElement.removeAttribute('style');
  vi.unstubAllGlobals();
});

describe('collectPageCss', () => {
  it('gives every readable rule, one a line, and skips a sheet whose rules cannot be read', () => {
    for (const text of ['.a { color: red; }\n.b { margin: 0px; }', '.c { padding: 1px; }']) {
      const style = document.createElement('style');
      style.textContent = text;
      document.head.appendChild(style);
    }
    const sheet = document.styleSheets[1]!;
    Object.defineProperty(sheet, 'cssRules', {
      get() {
        throw new DOMException('cross-origin sheet', 'SecurityError');
      },
    });
    expect(collectPageCss()).toBe('.a { color: red; }\n.b { margin: 0px; }');
  });
});

/** A renderer's element as the tree widget builds it, with its node layer `w` × `h`. */
function source(w: number, h: number, cssVar: Record<string, string> = { '--bgcolor': '#ffffff', '--main-color': '#444' }): TreeWidgetSource {
  const container = document.createElement('div');
  container.className = 'map-container';
  container.innerHTML = `
    <div class="map-canvas" style="transform: translate3d(40px, -20px, 0) scale(2.5)">
      <me-nodes><me-root><me-tpc>Root</me-tpc></me-root><div id="input-box">typing</div><div class="circle"></div></me-nodes>
    </div>
    <div class="mind-elixir-toolbar rb"><span>+</span></div>
    <div class="context-menu"></div><div class="tips">hint</div><div class="mind-elixir-ghost"></div><div class="selection-area"></div>`;
  document.body.appendChild(container);
  const nodes = container.querySelector<HTMLElement>('me-nodes')!;
  Object.defineProperty(nodes, 'offsetWidth', { value: w });
  Object.defineProperty(nodes, 'offsetHeight', { value: h });
  return { container, nodes, theme: { cssVar } };
}

describe('buildTreeWidgetSvg', () => {
  it('draws the map at zoom 1 with 60 around it, on the theme background, without the screen-only parts', () => {
    document.documentElement.style.setProperty('--accent', '#123456');
    const shown = source(300, 200);
    const before = shown.container.outerHTML;
    const { svg, width, height } = buildTreeWidgetSvg(shown);
    expect([width, height]).toEqual([420, 320]);
    expect([svg.getAttribute('width'), svg.getAttribute('height'), svg.getAttribute('viewBox')]).toEqual(['420', '320', '0 0 420 320']);
    expect(Array.from(svg.children, (child) => child.localName)).toEqual(['rect', 'style', 'foreignObject']);
    const rect = svg.querySelector('rect')!;
    expect(['x', 'y', 'width', 'height', 'fill'].map((name) => rect.getAttribute(name))).toEqual(['0', '0', '420', '320', '#ffffff']);
    const foreign = svg.querySelector('foreignObject')!;
    expect(['x', 'y', 'width', 'height'].map((name) => foreign.getAttribute(name))).toEqual(['60', '60', '300', '200']);
    const wrapper = foreign.firstElementChild as HTMLElement;
    expect(wrapper.className).toBe('mindmap-host');
    expect([wrapper.style.position, wrapper.style.width, wrapper.style.height, wrapper.style.overflow]).toEqual(['relative', '300px', '200px', 'visible']);
    expect(['--main-color', '--bgcolor', '--accent'].map((name) => wrapper.style.getPropertyValue(name))).toEqual(['#444', '#ffffff', '#123456']);
    const copy = wrapper.querySelector<HTMLElement>('.map-container')!;
    expect([copy.style.position, copy.style.width, copy.style.height, copy.style.overflow]).toEqual(['relative', '300px', '200px', 'visible']);
    expect(copy.querySelector<HTMLElement>('.map-canvas')!.style.transform).toBe('none');
    expect(copy.querySelector('me-tpc')!.textContent).toBe('Root');
    expect(copy.querySelectorAll('.mind-elixir-toolbar, .context-menu, .tips, #input-box, .mind-elixir-ghost, .selection-area, .circle')).toHaveLength(0);
    expect(shown.container.outerHTML).toBe(before);
  });

  it.each([
    [{ '--bgcolor': '#202020' }, '#202020'],
    [{ '--bgcolor': '' }, '#ffffff'],
    [{}, '#ffffff'],
  ])('fills the background from the theme %o: %s', (cssVar, fill) => {
    expect(buildTreeWidgetSvg(source(10, 10, cssVar)).svg.querySelector('rect')!.getAttribute('fill')).toBe(fill);
  });
});

describe('serializeSvg', () => {
  it('writes the XML declaration, a line break, then XML with both namespaces declared once', () => {
    const text = serializeSvg(buildTreeWidgetSvg(source(50, 40)).svg);
    const [declaration, rest] = [text.slice(0, text.indexOf('\n')), text.slice(text.indexOf('\n') + 1)];
    expect(declaration).toBe('<?xml version="1.0" encoding="UTF-8"?>');
    expect(rest.startsWith('<svg xmlns="http://www.w3.org/2000/svg"')).toBe(true);
    expect(rest.match(/xmlns="http:\/\/www\.w3\.org\/1999\/xhtml"/g)).toHaveLength(1);
    const parsed = new DOMParser().parseFromString(rest, 'image/svg+xml');
    expect(parsed.querySelector('parsererror')).toBeNull();
    expect(parsed.documentElement.querySelector('rect')!.getAttribute('fill')).toBe('#ffffff');
  });
});

describe('inlineImages', () => {
  beforeEach(() => {
    vi.stubGlobal(
      'fetch',
      vi.fn(async (url: string) => {
        if (url.includes('offline')) throw new TypeError('Load failed');
        const missing = url.includes('missing');
        return { status: missing ? 404 : 200, blob: async () => new Blob([missing ? 'gone' : 'PNG'], { type: 'image/png' }) };
      }),
    );
  });

  it('puts what each image fetches in its address, whatever the status, fetching each address once, and leaves data URLs and unfetchable ones', async () => {
    const root = document.createElement('div');
    root.innerHTML = `<img src="asset://a.png"><img src="https://x.test/missing.png"><img src="data:image/gif;base64,R0lGOD"><img src="https://offline.test/b.png"><img><img src="asset://a.png">`;
    await inlineImages(root);
    expect(Array.from(root.querySelectorAll('img'), (img) => img.getAttribute('src'))).toEqual([
      `data:image/png;base64,${btoa('PNG')}`,
      `data:image/png;base64,${btoa('gone')}`,
      'data:image/gif;base64,R0lGOD',
      'https://offline.test/b.png',
      null,
      `data:image/png;base64,${btoa('PNG')}`,
    ]);
    expect(vi.mocked(fetch).mock.calls.map(([url]) => url)).toEqual(['asset://a.png', 'https://x.test/missing.png', 'https://offline.test/b.png']);
  });
});

describe('pageStyleText', () => {
  it('gives each style element’s rules as written, under its media, where read back rule by rule a shorthand of variables loses its parts', async () => {
    const written = 'p { border: solid var(--tick, red); border-width: 0 2px 2px 0; }';
    document.head.innerHTML = `<style>${written}</style><style media="print">p { color: blue }</style>`;
    const text = await pageStyleText();
    expect(text).toContain(written);
    expect(text).toMatch(/@media print \{\s*p \{ color: blue \}\s*\}/);
  });
});
