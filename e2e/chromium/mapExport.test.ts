// The map saved as an image from File › Export: the PNG's pixel size, the
// SVG without the screen-only parts, and a refused write reported.
import { afterEach, describe, expect, it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import type { CannedAnswer, StandIn } from '../../ui/host/standin';
import { pngInk } from '../app/png';
import { openDocument, type App } from './harness';
import { usePageSession } from './fileSession';

const { harness } = usePageSession();
let app: App | undefined;

afterEach(async () => {
  if (app) expect(app.errors).toEqual([]);
  await app?.close();
  app = undefined;
});

const DOC = ['# Plan', '', '## Work', '', '- [ ] Review the **draft**', '- Mail', '', '## Home', '', '- Garden', '- Shed', ''].join('\n');

/** Opens the document as a map, with the save dialog answering `/out/<name>` and the write answering `write`. */
async function openMap(name: string, write: CannedAnswer, text = DOC): Promise<App> {
  const opened = await openDocument(harness, text, 720, {
    'plugin:dialog|save': { value: `/out/${name}` },
    'plugin:fs|write_file': write,
    'plugin:dialog|message': { value: 'Ok' },
  });
  await opened.page.evaluate(() => window.__quilloraApp!.store.getState().setMode('mindmap'));
  await opened.page.locator('.mindmap-host .rf-mind-node').first().waitFor();
  return opened;
}

/** The export area W × H the map's nodes call for, as drawn now: their box in map units plus 60 on each side. */
function expectedSize(a: App): Promise<[number, number]> {
  return a.page.evaluate(() => {
    let [left, top, right, bottom] = [Infinity, Infinity, -Infinity, -Infinity];
    for (const node of document.querySelectorAll<HTMLElement>('.mindmap-host .react-flow__node')) {
      const [, x, y] = /translate\(([-\d.]+)px, *([-\d.]+)px\)/.exec(node.style.transform)!.map(Number);
      left = Math.min(left, x!);
      top = Math.min(top, y!);
      right = Math.max(right, x! + node.offsetWidth);
      bottom = Math.max(bottom, y! + node.offsetHeight);
    }
    return [Math.ceil(right - left + 120), Math.ceil(bottom - top + 120)] as [number, number];
  });
}

/** How many pixels of a PNG differ from its top-left corner (the background): the page decodes it. */
function inkedPixels(a: App, png: Buffer): Promise<number> {
  return a.page.evaluate(async (base64) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d')!;
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    let inked = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] !== data[0] || data[i + 1] !== data[1] || data[i + 2] !== data[2]) inked++;
    }
    return inked;
  }, png.toString('base64'));
}

async function chooseExport(a: App, id: string): Promise<void> {
  await a.page.locator('.menubar-menu[data-menu="file"] > .menubar-menu-title').click();
  await a.page.locator('.menubar-submenu[data-id="file.export"]').hover();
  await a.page.locator(`.menubar-item[data-id="${id}"]`).click();
}

/** The arguments of the first call of `cmd`, once the page made it. */
async function firstCall(a: App, cmd: string): Promise<Record<string, unknown>> {
  await a.page.waitForFunction((c) => (window.__quilloraBridge as StandIn).calls.some((call) => call.cmd === c), cmd, { timeout: 30_000 });
  return (await a.standIn()).calls.find((call) => call.cmd === cmd)!.args;
}

describe('File › Export saves the map', () => {
  it('as a PNG of 2W × 2H pixels for the nodes’ box plus the padding, whatever the zoom', async () => {
    app = await openMap('Map.png', { value: null });
    // Zoomed out of the fitted view: the image must not care.
    await app.page.mouse.move(500, 400);
    await app.page.mouse.wheel(0, 300);
    await chooseExport(app, 'export.pngMind');
    const written = await firstCall(app, 'plugin:fs|write_file');
    const [width, height] = await expectedSize(app);
    expect(written.path).toBe('/out/Map.png');
    const png = Buffer.from(String(written.data), 'base64');
    expect(png.subarray(1, 4).toString('latin1')).toBe('PNG');
    expect([png.readUInt32BE(16), png.readUInt32BE(20)]).toEqual([2 * width, 2 * height]);
    expect(await inkedPixels(app, png)).toBeGreaterThan(1000);
    const save = await firstCall(app, 'plugin:dialog|save');
    expect(save).toMatchObject({ defaultPath: 'mindmap.png', filters: [{ name: 'PNG Image', extensions: ['png'] }] });
  });

  it('as an SVG of the nodes without handles or fold toggles', async () => {
    app = await openMap('Map.svg', { value: null });
    await chooseExport(app, 'export.svgMind');
    const written = await firstCall(app, 'plugin:fs|write_file');
    const [width, height] = await expectedSize(app);
    const text = Buffer.from(String(written.data), 'base64').toString('utf8');
    expect(text).toMatch(new RegExp(`^<svg[^>]* width="${width}" height="${height}"`));
    expect(text).toContain('rf-mind-node');
    expect(text).toContain('Garden');
    // The carried style sheet names them; no element of theirs is in the copy.
    expect(text).not.toMatch(/class="[^"]*\b(react-flow__handle|rf-mind-toggle)\b/);
    // The captured copy carries the page root's theme variables.
    const root = await app.page.evaluate(() =>
      ['--accent', '--ed-check-radius'].map((name) => `${name}: ${getComputedStyle(document.documentElement).getPropertyValue(name).trim()};`),
    );
    const copy = /<div [^>]*class="react-flow__viewport[^"]*" style="([^"]*)"/.exec(text)?.[1] ?? '';
    for (const declaration of root) expect(copy).toContain(declaration);
  });

  it("draws a node's diagram in the editor's dark colours, on the canvas and in the image", async () => {
    const text = ['# Plan', '', '## Steps', '', '```mermaid', 'graph LR', '  A[Sow] --> B[Pick]', '```', ''].join('\n');
    app = await openMap('Dark.svg', { value: null }, text);
    await app.page.evaluate(() => {
      const s = window.__quilloraApp!.store.getState();
      s.setEditorThemeMode('dark');
      s.setSplitView(true);
    });
    const map = '.mindmap-host .rf-mind-node .ql-mermaid svg';
    await app.page.locator(`${map} .flowchart-link`).waitFor({ state: 'attached', timeout: 20_000 });
    await app.page.locator('.cm-md-mermaid svg .flowchart-link').waitFor({ state: 'attached', timeout: 20_000 });
    const colours = await app.page.evaluate((map) => {
      const style = (selector: string) => getComputedStyle(document.querySelector(selector)!);
      const of = (area: string) => ({ line: style(`${area} .flowchart-link`).stroke, box: style(`${area} .node rect`).fill, label: style(`${area} .nodeLabel`).color });
      const diagram = style('.mindmap-host .ql-mermaid');
      return { editor: of('.cm-md-mermaid svg'), map: of(map), variable: diagram.getPropertyValue('--mermaid-line').trim() };
    }, map);
    expect(colours.map).toEqual(colours.editor);
    // The dark theme's text colour, not the drawing's own dark default.
    expect(colours.map.line).toBe('rgb(214, 214, 218)');
    await chooseExport(app, 'export.svgMind');
    const svg = Buffer.from(String((await firstCall(app, 'plugin:fs|write_file')).data), 'base64').toString('utf8');
    const copy = /<div [^>]*class="ql-mermaid" style="([^"]*)"/.exec(svg)?.[1] ?? '';
    expect(copy).toContain(`--mermaid-line: ${colours.variable};`);
  });

  it('draws every node of a large map into the image, then again only those in view', async () => {
    const items = Array.from({ length: 400 }, (_, i) => `- Item ${i}`);
    app = await openMap('Big.svg', { value: null }, ['# Big', '', ...items, ''].join('\n'));
    const drawn = () => app!.page.locator('.mindmap-host .react-flow__node').count();
    expect(await drawn()).toBeLessThan(401);
    await chooseExport(app, 'export.svgMind');
    const text = Buffer.from(String((await firstCall(app, 'plugin:fs|write_file')).data), 'base64').toString('utf8');
    for (const topic of ['Big', 'Item 0', 'Item 200', 'Item 399']) expect(text).toContain(`>${topic}<`);
    expect(await drawn()).toBeLessThan(401);
    expect(await app.page.evaluate(() => document.documentElement.className)).not.toContain('ql-busy');
  });

  it('as a PNG within what a canvas holds for a map of 2,000 nodes, drawn', async () => {
    app = await openMap('Large.svg', { value: null }, generateOutline(2000));
    await app.page.evaluate(() => window.__quilloraApp!.mindmap.saveMindmapImage('svg'));
    const svg = Buffer.from(String((await firstCall(app, 'plugin:fs|write_file')).data), 'base64').toString('utf8');
    const [, width, height] = /^<svg[^>]* width="(\d+)" height="(\d+)"/.exec(svg)!.map(Number) as [number, number, number];
    await app.page.evaluate(() => window.__quilloraApp!.mindmap.saveMindmapImage('png'));
    await app.page.waitForFunction(() => (window.__quilloraBridge as StandIn).calls.filter((call) => call.cmd === 'plugin:fs|write_file').length === 2);
    const written = (await app.standIn()).calls.filter((call) => call.cmd === 'plugin:fs|write_file')[1]!.args;
    const ink = pngInk(Buffer.from(String(written.data), 'base64'));
    // Too tall for twice its size: the ratio comes down until the image fits both limits.
    const ratio = Math.min(2, 16_384 / Math.max(width, height), Math.sqrt(64_000_000 / (width * height)));
    expect(ratio).toBeLessThan(2);
    expect([ink.width, ink.height]).toEqual([Math.floor(width * ratio), Math.floor(height * ratio)]);
    expect(Math.max(ink.width, ink.height)).toBeLessThanOrEqual(16_384);
    expect(ink.width * ink.height).toBeLessThanOrEqual(64_000_000);
    expect(ink.inked).toBeGreaterThan(2000 * 20);
    expect(ink.variance).toBeGreaterThan(1);
  }, 600_000);

  it('reports a refused write', async () => {
    app = await openMap('Map.png', { error: 'Permission denied (os error 13)' });
    await chooseExport(app, 'export.pngMind');
    const shown = await firstCall(app, 'plugin:dialog|message');
    expect(shown).toMatchObject({ kind: 'error', message: 'Failed to save the image:\nPermission denied (os error 13)' });
  });
});
