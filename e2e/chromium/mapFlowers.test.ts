// Flower mode on the graph canvas, with the real engine and garden worker:
// the garden under the nodes in each layout, a new garden after a drag has
// rested, the flowers button, and the garden inside an exported PNG.
import path from 'node:path';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { StandIn } from '../../ui/host/standin';
import { pngInk } from '../app/png';
import { openDocument, RESULTS_DIR, type App } from './harness';
import { usePageSession } from './fileSession';
import { readStarter, showAsMap } from './mapPage';
import { generateOutline } from '../../scripts/bench-outline.mjs';

const { harness } = usePageSession();
let app: App | undefined;
let starter: string;

beforeAll(async () => {
  starter = await readStarter(harness);
});

afterEach(async () => {
  if (app) expect(app.errors).toEqual([]);
  await app?.close();
  app = undefined;
});

const HOST = '.mindmap-host:not([data-earlier])';

/** The shown garden's source, or null while none is shown. */
function gardenSource(a: App): Promise<string | null> {
  return a.page.evaluate((host) => document.querySelector(`${host} img.rf-garden`)?.getAttribute('src') ?? null, HOST);
}

/** The starter document in flower mode, shown as a map in `direction`, once its garden is shown. */
async function openFlowerMap(direction: string, answers = {}): Promise<App> {
  const opened = await openDocument(harness, starter, 720, answers);
  await opened.page.evaluate(() => window.__quilloraApp!.store.getState().setDocMindFlora(true));
  await showAsMap(opened, direction);
  await expect.poll(() => gardenSource(opened)).toMatch(/^blob:/);
  // The map hears that its garden is on show in the render after the image's.
  await expect.poll(() => opened.page.evaluate((host) => document.querySelector(`${host} .rf-garden-drawn`) !== null, HOST)).toBe(true);
  return opened;
}

/** What the page shows of flower mode: host class, edge layer, each node's bloom side and the padding on it, the garden's box. */
function flowerLook(a: App) {
  return a.page.evaluate((host) => {
    const root = document.querySelector<HTMLElement>(host)!;
    const edges = root.querySelector('.react-flow__edges');
    const nodes = [...root.querySelectorAll<HTMLElement>('.rf-mind-node')].map((node) => {
      const side = /rf-flower-(\w+)/.exec(node.className)?.[1] ?? 'none';
      const style = getComputedStyle(node);
      const wrapper = node.closest<HTMLElement>('.react-flow__node')!;
      const [, x, y] = /translate\(([-\d.]+)px, *([-\d.]+)px\)/.exec(wrapper.style.transform)!.map(Number);
      return {
        depth: Number(/rf-depth-(\d)/.exec(node.className)![1]),
        side,
        padding: side === 'left' ? style.paddingLeft : side === 'right' ? style.paddingRight : style.paddingTop,
        background: style.backgroundColor,
        box: [x!, y!, x! + wrapper.offsetWidth, y! + wrapper.offsetHeight],
      };
    });
    const garden = root.querySelector<HTMLElement>('img.rf-garden')!;
    const [, gx, gy] = /^translate\(([-\d.]+)px, ([-\d.]+)px\)$/.exec(garden.style.transform)!.map(Number);
    return {
      on: root.classList.contains('rf-garden-on'),
      edgesShown: edges ? getComputedStyle(edges).display !== 'none' : false,
      nodes,
      garden: [gx!, gy!, gx! + parseFloat(garden.style.width), gy! + parseFloat(garden.style.height)],
      gardenLayer: getComputedStyle(garden).zIndex,
    };
  }, HOST);
}

/** The boxes of the labels that do not lie inside the garden image with 80 px to spare. */
function labelsOutside(look: Awaited<ReturnType<typeof flowerLook>>): number[][] {
  const [gl, gt, gr, gb] = look.garden as [number, number, number, number];
  return look.nodes.map((node) => node.box).filter(([l, t, r, b]) => l! < gl + 80 || t! < gt + 80 || r! > gr - 80 || b! > gb - 80);
}

const PADDING_BY_DEPTH = ['72px', '42px', '32px', '24px'];

describe('flower mode on the graph canvas', () => {
  it.each(['side', 'down', 'radial'])('draws the starter document as a garden in the %s layout', async (direction) => {
    app = await openFlowerMap(direction);
    // Every label comes to lie inside the garden image, with room for the blooms around it, once the
    // map has settled (diagrams drawn late grow their nodes, and a new garden follows).
    await expect.poll(async () => labelsOutside(await flowerLook(app!))).toEqual([]);
    const look = await flowerLook(app);
    expect(look.on).toBe(true);
    expect(look.edgesShown).toBe(false);
    expect(look.gardenLayer).toBe('-1');
    expect(look.nodes.length).toBeGreaterThan(5);
    for (const node of look.nodes) {
      expect(node.side).toEqual(node.depth === 0 ? 'top' : expect.stringMatching(/^(left|right)$/));
      expect(node.padding).toBe(PADDING_BY_DEPTH[node.depth]);
      expect(node.background).toBe('rgba(0, 0, 0, 0)');
    }
    if (direction === 'side') expect(new Set(look.nodes.filter((n) => n.depth === 1).map((n) => n.side))).toEqual(new Set(['left', 'right']));
    await app.page.screenshot({ path: path.join(RESULTS_DIR, `flowers-${direction}.png`) });
  });

  it('grows a new garden for a dragged node once the pointer has rested', async () => {
    app = await openFlowerMap('side');
    const before = await gardenSource(app);
    const node = app.page.locator(`${HOST} .rf-mind-node.rf-depth-2`).first();
    const box = (await node.boundingBox())!;
    const from = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    await app.page.mouse.move(from.x, from.y);
    await app.page.mouse.down();
    await app.page.mouse.move(from.x + 40, from.y + 160, { steps: 8 });
    // Still held: the garden follows the node where it rests.
    await expect.poll(() => app!.page.locator(`${HOST} .rf-mind-node.drag-ghost`).count()).toBe(1);
    await expect.poll(() => gardenSource(app!)).not.toBe(before);
    expect(await app.page.locator(`${HOST} .rf-mind-node.drag-ghost`).count()).toBe(1);
    await app.page.screenshot({ path: path.join(RESULTS_DIR, 'flowers-drag.png') });
    await app.page.mouse.up();
  });

  it('the flowers button writes the document\'s flower line and turns the garden on', async () => {
    app = await openDocument(harness, starter);
    await showAsMap(app, 'side');
    const button = app.page.locator(`${HOST} .rf-style-switcher .rf-style-flowers`);
    expect(await button.getAttribute('aria-pressed')).toBe('false');
    await button.click();
    await expect.poll(() => app!.page.evaluate(() => window.__quilloraApp!.store.getState().frontmatter)).toContain('mindmap_flora: true');
    expect(await button.getAttribute('aria-pressed')).toBe('true');
    expect(await button.getAttribute('class')).toBe('rf-style-btn rf-style-flowers active');
    await expect.poll(() => gardenSource(app!)).toMatch(/^blob:/);
    expect(await app.page.evaluate(() => window.__quilloraApp!.store.getState().dirty)).toBe(true);
    await button.click();
    await expect.poll(() => app!.page.evaluate(() => window.__quilloraApp!.store.getState().frontmatter)).toContain('mindmap_flora: false');
    await expect.poll(() => gardenSource(app!)).toBeNull();
  });

  it('exports a PNG that covers the garden image, drawn', async () => {
    app = await openFlowerMap('side', { 'plugin:dialog|save': { value: '/out/Garden.png' }, 'plugin:fs|write_file': { value: null } });
    // The garden of the settled map: one drawn before a late diagram grew its node is replaced.
    await expect.poll(async () => labelsOutside(await flowerLook(app!))).toEqual([]);
    const look = await flowerLook(app);
    await app.page.evaluate(() => window.__quilloraApp!.mindmap.saveMindmapImage('png'));
    await app.page.waitForFunction(() => (window.__quilloraBridge as StandIn).calls.some((call) => call.cmd === 'plugin:fs|write_file'), null, {
      timeout: 60_000,
    });
    const written = (await app.standIn()).calls.find((call) => call.cmd === 'plugin:fs|write_file')!.args;
    const ink = pngInk(Buffer.from(String(written.data), 'base64'));
    // The garden reaches beyond every node, so the image is the garden plus 60 px on each side, twice over.
    const [left, top, right, bottom] = look.garden;
    expect([ink.width, ink.height]).toEqual([2 * Math.ceil(right! - left! + 120), 2 * Math.ceil(bottom! - top! + 120)]);
    expect(ink.variance).toBeGreaterThan(1);
  });

  it('shows the garden of a map of 150 nodes', async () => {
    app = await openDocument(harness, generateOutline(150));
    await app.page.evaluate(() => window.__quilloraApp!.store.getState().setDocMindFlora(true));
    await showAsMap(app, 'side');
    await expect.poll(() => gardenSource(app!), { timeout: 60_000 }).toMatch(/^blob:/);
    await expect.poll(() => app!.page.evaluate((host) => document.querySelector(`${host} .rf-garden-drawn`) !== null, HOST)).toBe(true);
    const drawn = await app.page.evaluate(async (host) => {
      const img = document.querySelector<HTMLImageElement>(`${host} img.rf-garden`)!;
      await img.decode();
      return { nodes: document.querySelectorAll(`${host} .rf-mind-node`).length, pixels: img.naturalWidth * img.naturalHeight };
    }, HOST);
    expect(drawn.nodes).toBe(150);
    expect(drawn.pixels).toBeGreaterThan(0);
    const edges = await app.page.evaluate((host) => getComputedStyle(document.querySelector(`${host} .react-flow__edges`)!).display, HOST);
    expect(edges).toBe('none');
  });

  it('exports an SVG that holds the garden as a vector drawing', async () => {
    app = await openFlowerMap('side', { 'plugin:dialog|save': { value: '/out/Garden.svg' }, 'plugin:fs|write_file': { value: null } });
    await app.page.evaluate(() => window.__quilloraApp!.mindmap.saveMindmapImage('svg'));
    await app.page.waitForFunction(() => (window.__quilloraBridge as StandIn).calls.some((call) => call.cmd === 'plugin:fs|write_file'), null, {
      timeout: 60_000,
    });
    const written = (await app.standIn()).calls.find((call) => call.cmd === 'plugin:fs|write_file')!.args;
    const text = Buffer.from(String(written.data), 'base64').toString('utf8');
    expect(text).toContain('data:image/svg+xml');
    expect(text).not.toContain('blob:');
    // The page shows the raster again.
    expect(await gardenSource(app)).toMatch(/^blob:/);
  });

  it('draws the edges of a map too large for a garden', async () => {
    // A path 110 steps deep: far wider than the longest side a garden may have.
    const items = Array.from({ length: 110 }, (_, i) => `${'  '.repeat(i)}- Step ${i + 1} along the winding garden path`).join('\n');
    app = await openDocument(harness, `# Plots\n\n${items}\n`);
    await app.page.evaluate(() => window.__quilloraApp!.store.getState().setDocMindFlora(true));
    const leftOut = app.page.waitForEvent('console', { predicate: (message) => message.text().includes('flower garden left out') });
    await showAsMap(app, 'side');
    await leftOut;
    const edges = () =>
      app!.page.evaluate((host) => {
        const layer = document.querySelector(`${host} .react-flow__edges`);
        const shown = layer !== null && getComputedStyle(layer).display !== 'none';
        return shown ? document.querySelectorAll(`${host} .react-flow__edge-path`).length : 0;
      }, HOST);
    await expect.poll(edges).toBeGreaterThan(5);
    expect(await gardenSource(app)).toBeNull();
    await app.page.screenshot({ path: path.join(RESULTS_DIR, 'flowers-too-large.png') });
  });
});

