// The map view on the graph canvas: layouts without overlaps, editing in
// place, folds both ways, tasks, links, a tab switch with an editor open,
// large maps, and the looks, light and dark.
import path from 'node:path';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { openDocument, RESULTS_DIR, type App } from './harness';
import { usePageSession } from './fileSession';
import { markdown, openMap as openMapIn, readStarter, selectNode, showAsMap } from './mapPage';

const { harness } = usePageSession();
let app: App | undefined;
/** The document a fresh window starts with. */
let starter = '';

beforeAll(async () => {
  starter = await readStarter(harness);
});

afterEach(async () => {
  if (app) expect(app.errors).toEqual([]);
  await app?.close();
  app = undefined;
});

const DOC = [
  '# Plan',
  '',
  '## Work',
  '',
  '- [?] Review the **draft**',
  '- Mail [site](https://example.com/x)',
  '',
  '## Home',
  '',
  '- Garden',
  '- Shed',
  '',
].join('\n');

/** Opens `text` and shows it as a map, direction `direction`. */
function openMap(text: string, direction = 'side', height = 720): Promise<App> {
  return openMapIn(harness, text, direction, height);
}

/** Waits until the node boxes stop moving, then gives them. */
async function settledBoxes(a: App): Promise<Box[]> {
  let last = '';
  for (;;) {
    const boxes = await a.page.evaluate(() =>
      Array.from(document.querySelectorAll<HTMLElement>('.mindmap-host .rf-mind-node')).map((node) => {
        const r = node.getBoundingClientRect();
        return { text: node.textContent ?? '', x: r.x, y: r.y, width: r.width, height: r.height };
      }),
    );
    const now = JSON.stringify(boxes);
    if (now === last) return boxes;
    last = now;
    await a.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await a.page.waitForTimeout(60);
  }
}

/** How many edges the canvas draws: an edge whose connection point is missing is left out. */
function drawnEdges(a: App): Promise<number> {
  return a.page.evaluate(() => document.querySelectorAll('.mindmap-host .react-flow__edge path.react-flow__edge-path[d]').length);
}

type Box = { text: string; x: number; y: number; width: number; height: number };

/** The pairs of boxes that overlap, by their texts. */
function overlapping(boxes: readonly Box[]): string[] {
  const pairs: string[] = [];
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      const a = boxes[i]!;
      const b = boxes[j]!;
      if (a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 && a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5) {
        pairs.push(`${a.text} / ${b.text}`);
      }
    }
  }
  return pairs;
}

/** The canvas's zoom, from the transform of its viewport. */
function zoomOf(a: App): Promise<number> {
  return a.page.evaluate(() => {
    const transform = document.querySelector<HTMLElement>('.mindmap-host .react-flow__viewport')!.style.transform;
    return Number(/scale\(([\d.]+)\)/.exec(transform)?.[1]);
  });
}

/** The box of the drawn node whose text, without its fold button, is exactly `text`. */
function boxOf(boxes: readonly Box[], text: string): Box {
  const box = boxes.find((b) => b.text.replace(/[+\u2212]$/, '') === text);
  if (!box) throw new Error(`no node "${text}" among ${boxes.map((b) => b.text).join(', ')}`);
  return box;
}

/** The centre of a node or of the map's pane on the page. */
function centreOf(a: App, selector: string, text?: string): Promise<{ x: number; y: number }> {
  return a.page.evaluate(
    ([sel, t]) => {
      const element = Array.from(document.querySelectorAll(sel)).find((e) => t === null || (e.textContent ?? '').startsWith(t))!;
      const r = element.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    },
    [selector, text ?? null] as const,
  );
}

const VGAP = 16;
const HGAP = 60;

/** Counts the store's body writes from now on. */
async function countWrites(a: App): Promise<void> {
  await a.page.evaluate(() => {
    const w = window as unknown as { __writes: number };
    w.__writes = 0;
    const store = window.__quilloraApp!.store;
    const original = store.getState().setMarkdown;
    store.setState({
      setMarkdown: (text: string) => {
        w.__writes++;
        original(text);
      },
    } as never);
  });
}

describe('layouts', () => {
  const TABLE_DOC = `${DOC}\n## Table\n\n| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |\n\n- Child of the table\n`;

  it.each(['left', 'right', 'side', 'down'])('lays the starter document and a table node out without overlaps: %s', async (direction) => {
    expect(starter.split('\n').length).toBeGreaterThan(10);
    app = await openMap(`${starter}\n${TABLE_DOC.replace('# Plan\n', '')}`, direction);
    const boxes = await settledBoxes(app);
    expect(boxes.length).toBeGreaterThan(8);
    expect(overlapping(boxes)).toEqual([]);
    expect(await drawnEdges(app)).toBe(boxes.length - 1);
  });

  it.each(['fishbone', 'radial'])('draws %s maps', async (direction) => {
    app = await openMap(DOC, direction);
    expect((await settledBoxes(app)).length).toBe(7);
    expect(await drawnEdges(app)).toBe(6);
  });

  it('draws every edge after the direction turns: the nodes take the new connection points', async () => {
    app = await openMap(DOC, 'right');
    for (const direction of ['down', 'side', 'fishbone', 'radial', 'left']) {
      await app.page.evaluate((d) => window.__quilloraApp!.store.getState().setDocMindType(d as never), direction);
      await expect.poll(() => drawnEdges(app!)).toBe(6);
    }
  });

  it.each(['light', 'dark'])('looks right in %s mode', async (mode) => {
    app = await openMap(starter);
    await app.page.evaluate((m) => window.__quilloraApp!.store.getState().setEditorThemeMode(m as never), mode);
    await app.page.waitForFunction(() => document.querySelectorAll('.rf-mind-node .ql-mermaid[data-ql-src]').length === 0);
    await settledBoxes(app);
    await app.page.screenshot({ path: path.join(RESULTS_DIR, `mindmap-canvas-${mode}.png`) });
  });
});

describe('sizes drawn late', () => {
  it('lays the map out again once a diagram has drawn: no overlaps, and the layout uses the drawn size', async () => {
    const text = ['# Root', '', '## Chart', '', '```mermaid', 'graph TD', '  A[Start] --> B[Middle]', '  B --> C[End]', '```', '', '## After', '', '## Last', ''].join('\n');
    app = await openMap(text, 'left');
    await app.page.locator('.rf-mind-node .ql-mermaid svg').waitFor();
    // The relayout follows the drawing; poll until the places agree with the sizes as drawn.
    await expect
      .poll(
        async () => {
          const boxes = await settledBoxes(app!);
          const zoom = await zoomOf(app!);
          const root = boxOf(boxes, 'Root');
          const chart = boxes.find((b) => b.text.startsWith('Chart'))!;
          const after = boxOf(boxes, 'After');
          return {
            overlaps: overlapping(boxes),
            // Left of the root, a child's right edge keeps the gap to the root: the layout knows the chart's width.
            chartGap: Math.round(root.x - (chart.x + chart.width) - HGAP * zoom) + 0,
            // Neighbouring leaves are apart by their half heights and the gap: it knows the chart's height.
            rowGap: Math.round(after.y + after.height / 2 - (chart.y + chart.height / 2) - ((chart.height + after.height) / 2 + VGAP * zoom)) + 0,
            chartHeight: chart.height > after.height * 2,
          };
        },
        { timeout: 10_000 },
      )
      .toEqual({ overlaps: [], chartGap: 0, rowGap: 0, chartHeight: true });
  });
});

describe('sizes measured ahead of drawing', () => {
  it('are the drawn sizes: every node is first placed where it stays', async () => {
    const text = [
      '# A root with a long title that wraps nowhere',
      '',
      '## A heading long enough to show a wrong width at once',
      '',
      '- A list item with several words in it',
      '- Short',
      '- [ ] A task with **bold** and `code` in it',
      '- An item long enough to wrap onto a second line in its box, since a node is at most five hundred and fifty pixels wide',
      '',
      '## Second',
      '',
      '- Another item of a few words',
      '- Two  spaces kept',
      '',
    ].join('\n');
    app = await openDocument(harness, text);
    // Every place a node is given, from the first one on.
    await app.page.evaluate(() => {
      const places: Record<string, string[]> = {};
      (window as unknown as { __places: typeof places }).__places = places;
      const note = (element: Element) => {
        if (!(element instanceof HTMLElement) || !element.classList.contains('react-flow__node')) return;
        const id = element.dataset.id!;
        const list = (places[id] ??= []);
        if (list[list.length - 1] !== element.style.transform) list.push(element.style.transform);
      };
      new MutationObserver((records) => {
        for (const record of records) {
          if (record.type === 'attributes') note(record.target as Element);
          record.addedNodes.forEach((added) => {
            if (added instanceof HTMLElement) [added, ...added.querySelectorAll('.react-flow__node')].forEach(note);
          });
        }
      }).observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['style'] });
      window.__quilloraApp!.store.getState().setMode('mindmap');
    });
    await app.page.locator('.mindmap-host .rf-mind-node').first().waitFor();
    await settledBoxes(app);
    const places = await app.page.evaluate(() => (window as unknown as { __places: Record<string, string[]> }).__places);
    expect(Object.keys(places)).toHaveLength(9);
    // A node drawn before it is measured has no place yet: what counts is every place after the first real one.
    const moved = Object.entries(places).filter(([, list]) => list.filter((t) => t !== '').length > 1);
    expect(moved).toEqual([]);
  });
});

describe('anchors', () => {
  const sections = Array.from({ length: 12 }, (_, s) => [`## Part ${s}`, '', ...Array.from({ length: 8 }, (_, i) => `- Item ${s}.${i}`), ''].join('\n'));
  const text = ['# Map with a [[^far|jump]]', '', ...sections, '## End', '', '- Target ^far', ''].join('\n');

  it.each([
    ['shown', false],
    ['inside a folded branch', true],
  ])('centres and selects the node of an anchor Ctrl-clicked in another node: %s', async (_name, folded) => {
    app = await openMap(text, 'right');
    await settledBoxes(app);
    if (folded) {
      // At this zoom the button is a few pixels wide: the click is sent to it directly.
      await app.page.locator('.rf-mind-node', { hasText: 'End' }).locator('.rf-mind-toggle').dispatchEvent('click');
      await expect.poll(() => app!.page.locator('.rf-mind-node', { hasText: 'Target' }).count()).toBe(0);
    } else {
      const pane = await centreOf(app, '.rf-pane');
      const target = await centreOf(app, '.rf-mind-node', 'Target');
      expect(Math.hypot(target.x - pane.x, target.y - pane.y)).toBeGreaterThan(100);
    }
    await app.page.locator('.rf-mind-node .md-anchor[data-anchor="far"]').click({ modifiers: ['Control'] });
    const target = app.page.locator('.rf-mind-node', { hasText: 'Target' });
    await expect.poll(() => target.evaluate((n) => n.classList.contains('selected'))).toBe(true);
    const pane = await centreOf(app, '.rf-pane');
    await expect
      .poll(async () => {
        const at = await centreOf(app!, '.rf-mind-node', 'Target');
        return Math.round(Math.hypot(at.x - pane.x, at.y - pane.y));
      })
      .toBeLessThanOrEqual(1);
    if (folded) expect(await app.page.evaluate(() => [...window.__quilloraApp!.store.getState().foldedKeys])).toEqual([]);
  });
});

describe('editing in place', () => {
  it('renames a heading with one write and no re-parse', async () => {
    app = await openMap(DOC);
    await countWrites(app);
    await app.page.locator('.rf-mind-node', { hasText: 'Work' }).dblclick();
    const editor = app.page.locator('.rf-mind-edit[contenteditable="true"]');
    await editor.waitFor();
    await app.page.keyboard.type('Alpha');
    await app.page.keyboard.press('Enter');
    await expect.poll(() => markdown(app!)).toContain('## Alpha\n');
    expect(await app.page.evaluate(() => (window as unknown as { __writes: number }).__writes)).toBe(1);
    await expect.poll(() => app!.page.evaluate(() => document.activeElement?.classList.contains('rf-host'))).toBe(true);
  });

  it('keeps the text on Escape, keeps a heading on one line after Shift+Enter, and undoes with Ctrl+Z', async () => {
    app = await openMap(DOC);
    const work = app.page.locator('.rf-mind-node', { hasText: 'Work' });
    await work.dblclick();
    await app.page.keyboard.type('Changed');
    await app.page.keyboard.press('Escape');
    expect(await markdown(app)).toBe(DOC);
    await work.dblclick();
    await app.page.keyboard.type('One');
    await app.page.keyboard.press('Shift+Enter');
    await app.page.keyboard.type('Two');
    await app.page.keyboard.press('Enter');
    await expect.poll(() => markdown(app!)).toContain('## One Two\n\n- [?]');
    await app.page.locator('.mindmap-host').click({ position: { x: 5, y: 5 } });
    await app.page.keyboard.press('Control+z');
    await expect.poll(() => markdown(app!)).toBe(DOC);
  });

  it('ticks a review task to done and opens links with Ctrl-click', async () => {
    app = await openMap(DOC);
    await app.page.locator('.rf-mind-node .md-check--review').click();
    await expect.poll(() => markdown(app!)).toContain('- [x] Review the **draft**');
    await app.page.locator('.rf-mind-node .md-link').click({ modifiers: ['Control'] });
    await expect
      .poll(async () => (await app!.standIn()).calls.filter((c) => JSON.stringify(c).includes('https://example.com/x')).length)
      .toBeGreaterThan(0);
  });

  it('commits an editor left open into its own document when the tab changes', async () => {
    app = await openMap(DOC);
    const first = await app.page.evaluate(() => window.__quilloraApp!.store.getState().activeTabId);
    await app.page.evaluate(() => window.__quilloraApp!.store.getState().openInTab('/tmp/other.md', '# Other\n\n- Item\n'));
    await app.page.evaluate(() => window.__quilloraApp!.store.getState().setMode('mindmap'));
    await app.page.evaluate((id) => window.__quilloraApp!.files.switchTab(id!), first);
    await app.page.locator('.rf-mind-node', { hasText: 'Work' }).dblclick();
    await app.page.keyboard.type('Beta');
    const second = await app.page.evaluate(
      (id) => window.__quilloraApp!.store.getState().tabs.find((t: { id: string }) => t.id !== id)!.id,
      first,
    );
    await app.page.evaluate((id) => window.__quilloraApp!.files.switchTab(id), second);
    await expect.poll(() => markdown(app!)).toContain('# Other');
    expect(await markdown(app)).not.toContain('Beta');
    await app.page.evaluate((id) => window.__quilloraApp!.files.switchTab(id!), first);
    await expect.poll(() => markdown(app!)).toContain('## Beta\n');
  });
});

describe('folds', () => {
  it('hands a map fold to the store and folds the map from the store', async () => {
    app = await openMap(DOC);
    const toggle = app.page.locator('.rf-mind-node', { hasText: 'Home' }).locator('.rf-mind-toggle');
    await toggle.hover();
    expect(await toggle.getAttribute('title')).toBe('Collapse');
    // No title while pressed: the system would draw it again as the pointer moves and leave it behind after the fold.
    await app.page.mouse.down();
    expect(await toggle.getAttribute('title')).toBeNull();
    await app.page.mouse.up();
    await expect.poll(() => app!.page.evaluate(() => [...window.__quilloraApp!.store.getState().foldedKeys])).toHaveLength(1);
    await expect.poll(() => app!.page.locator('.rf-mind-node', { hasText: 'Garden' }).count()).toBe(0);
    const collapsed = app.page.locator('.rf-mind-toggle.collapsed');
    expect(await collapsed.textContent()).toBe('+');
    expect(await collapsed.getAttribute('title')).toBe('Expand');
    const fill = await collapsed.evaluate((b) => {
      const node = b.closest<HTMLElement>('.react-flow__node')!;
      // The branch colour as the page computes colours, through a probe coloured with it.
      const probe = document.createElement('span');
      probe.style.color = node.style.getPropertyValue('--ql-accent');
      document.body.appendChild(probe);
      const branch = getComputedStyle(probe).color;
      probe.remove();
      return { branch: node.style.getPropertyValue('--ql-accent'), branchRgb: branch, toggle: getComputedStyle(b).backgroundColor };
    });
    // "Home" is the second branch: the second palette colour.
    expect(fill).toEqual({ branch: '#ea76cb', branchRgb: 'rgb(234, 118, 203)', toggle: 'rgb(234, 118, 203)' });
    await app.page.evaluate(() => window.__quilloraApp!.store.getState().setFoldedKeys(new Set()));
    await expect.poll(() => app!.page.locator('.rf-mind-node', { hasText: 'Garden' }).count()).toBe(1);
  });
});

describe('looks', () => {
  it('shows the canvas, edges, numbers and toggles as the style sheet says', async () => {
    app = await openMap(DOC, 'down');
    await app.page.evaluate(() => {
      const s = window.__quilloraApp!.store.getState();
      s.setStructuredNodeFill('solid');
      s.setMindNodeNumbers(true);
    });
    await app.page.locator('.rf-mind-num').first().waitFor();
    const probe = await app.page.evaluate(() => {
      const host = document.querySelector<HTMLElement>('.rf-host')!;
      const path = document.querySelector<SVGPathElement>('.react-flow__edge-path')!;
      const num = document.querySelector<HTMLElement>('.rf-mind-node:not(.root) .rf-mind-num')!;
      return {
        bg: getComputedStyle(host).backgroundColor,
        edgeWidth: getComputedStyle(path).strokeWidth,
        edgeColour: getComputedStyle(path).stroke,
        numOpacity: getComputedStyle(num).opacity,
      };
    });
    expect(probe).toEqual({ bg: 'rgb(251, 251, 252)', edgeWidth: '2px', edgeColour: 'rgb(221, 120, 120)', numOpacity: '0.72' });
  });
});

describe('fold buttons', () => {
  const GARDEN = ['# Garden', '', '## Beds', '', '- Deeper', '  - Roots', '  - Soil', '- Beans', '  - Runner', '', '## Paths', '', '- Gravel', ''].join('\n');

  /** The nodes whose fold button overlaps the box of their own text, by text. */
  function buttonsOverText(a: App): Promise<string[]> {
    return a.page.evaluate(() =>
      Array.from(document.querySelectorAll<HTMLElement>('.mindmap-host .rf-mind-node')).flatMap((node) => {
        const button = node.querySelector('.rf-mind-toggle');
        const body = node.querySelector('.rf-mind-body');
        if (!button || !body) return [];
        const range = document.createRange();
        range.selectNodeContents(body);
        const b = button.getBoundingClientRect();
        const hit = Array.from(range.getClientRects()).some(
          (t) => t.width > 0 && b.left < t.right - 0.5 && t.left < b.right - 0.5 && b.top < t.bottom - 0.5 && t.top < b.bottom - 0.5,
        );
        return hit ? [body.textContent ?? ''] : [];
      }),
    );
  }

  it.each([
    ['side', false],
    ['down', false],
    ['fishbone', false],
    ['radial', false],
    ['radial', true],
    ['side', true],
  ])('keeps the button off the text: %s, flowers %s', async (direction, flowers) => {
    app = await openDocument(harness, GARDEN);
    if (flowers) await app.page.evaluate(() => window.__quilloraApp!.store.getState().setDocMindFlora(true));
    await showAsMap(app, direction);
    expect((await settledBoxes(app)).length).toBe(9);
    expect(await app.page.locator('.mindmap-host .rf-mind-toggle').count()).toBe(5);
    await app.page.screenshot({ path: path.join(RESULTS_DIR, `fold-buttons-${direction}${flowers ? '-flowers' : ''}.png`) });
    expect(await buttonsOverText(app)).toEqual([]);
  });
});

describe('view changes', () => {
  it('raise no page error while the views change back and forth, nor when a radial map\'s text reflows', async () => {
    app = await openDocument(harness, starter);
    await app.page.evaluate(() => {
      const seen: string[] = [];
      (window as unknown as { __errorEvents: string[] }).__errorEvents = seen;
      window.addEventListener('error', (event) => seen.push(String(event.message)));
    });
    // Each step: a store action, its argument, and whether a map is on show after it.
    const steps: [string, unknown, boolean][] = [
      ['setMode', 'mindmap', true],
      ['setMode', 'editor', false],
      ['setSplitView', true, true],
      ['setMode', 'mindmap', true],
      ['setDocMindType', 'radial', true],
      ['setMode', 'editor', true],
      ['setSplitView', false, false],
      ['setDocMindType', 'side', false],
    ];
    for (let round = 0; round < 3; round++) {
      for (const [action, value, mapShown] of steps) {
        await app.page.evaluate(
          ([a, v]) => (window.__quilloraApp!.store.getState() as unknown as Record<string, (x: unknown) => void>)[a as string]!(v),
          [action, value] as const,
        );
        // Each view is laid out and painted before the next change.
        if (mapShown) await app.page.locator('.mindmap-host .rf-mind-node').first().waitFor();
        await app.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      }
    }
    // A radial map whose text takes another width once shown, as when a font arrives late.
    await app.page.evaluate(() => window.__quilloraApp!.store.getState().setDocMindType('radial'));
    await app.page.evaluate(() => window.__quilloraApp!.store.getState().setMode('mindmap'));
    await app.page.locator('.mindmap-host.rf-dir-radial .rf-mind-node').first().waitFor();
    await app.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const circles = () => app!.page.evaluate(() => Array.from(document.querySelectorAll<HTMLElement>('.mindmap-host .rf-mind-node'), (n) => n.style.width).join());
    const before = await circles();
    await app.page.addStyleTag({ content: '.rf-mind-body { letter-spacing: 2px; }' });
    // The circles are sized again around the wider text.
    await expect.poll(circles).not.toBe(before);
    await app.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    expect(await app.page.evaluate(() => (window as unknown as { __errorEvents: string[] }).__errorEvents)).toEqual([]);
  });
});

describe('large maps', () => {
  // Panning through 2,000 nodes takes many drags; the limit is generous for a loaded machine.
  it('draws only what is in view and renames a node far down', { timeout: 180_000 }, async () => {
    const lines = ['# Big', ''];
    for (let h = 0; h < 40; h++) {
      lines.push(`## Part ${h}`, '');
      for (let i = 0; i < 49; i++) lines.push(`- Item ${h}.${i}`);
      lines.push('');
    }
    app = await openMap(lines.join('\n'), 'right');
    const drawn = await app.page.locator('.rf-mind-node').count();
    expect(drawn).toBeGreaterThan(0);
    expect(drawn).toBeLessThan(600);
    // A sibling added near the top moves every node below it down a row. The nodes drawn beyond the pane follow a
    // frame after those in it; had they stayed, the last node moved would sit on the first one left behind.
    const { top, beyond } = await app.page.evaluate(() => {
      const pane = document.querySelector('.mindmap-host .react-flow')!.getBoundingClientRect();
      const nodes = Array.from(document.querySelectorAll('.mindmap-host .rf-mind-node'), (n) => ({ text: n.textContent!.trim(), box: n.getBoundingClientRect() }));
      const items = nodes.filter((n) => /^Item \d+\.\d+$/.test(n.text) && n.box.top > pane.top + 20).sort((a, b) => a.box.top - b.box.top);
      return { top: items[0]!.text, beyond: nodes.filter((n) => n.box.top > pane.bottom + 40).length };
    });
    expect(beyond).toBeGreaterThan(0);
    await selectNode(app, top);
    await app.page.keyboard.press('Enter');
    await app.page.locator('.rf-mind-edit[contenteditable="true"]').waitFor();
    await app.page.keyboard.type('Inserted');
    await app.page.keyboard.press('Enter');
    await expect.poll(() => markdown(app!)).toContain(`- ${top}\n- Inserted\n`);
    // Polled: the frame that brings the nodes beyond the pane may come after the boxes first look settled.
    await expect.poll(async () => overlapping(await settledBoxes(app!))).toEqual([]);
    const last = app.page.locator('.rf-mind-node', { hasText: 'Item 39.48' });
    // Drag the canvas up from an empty spot until the last item comes into view.
    for (let i = 0; i < 300 && (await last.count()) === 0; i++) {
      await app.page.mouse.move(980, 690);
      await app.page.mouse.down();
      await app.page.mouse.move(980, 90, { steps: 4 });
      await app.page.mouse.up();
    }
    await last.waitFor();
    // Where it was drawn is where the layout puts it: under its sibling, a row apart, and clear of every drawn node.
    const boxes = await settledBoxes(app);
    const zoom = await zoomOf(app);
    const end = boxOf(boxes, 'Item 39.48');
    const before = boxOf(boxes, 'Item 39.47');
    expect(overlapping(boxes)).toEqual([]);
    expect(Math.round(end.x - before.x) + 0).toBe(0);
    expect(Math.round(end.y + end.height / 2 - (before.y + before.height / 2) - ((end.height + before.height) / 2 + VGAP * zoom)) + 0).toBe(0);
    await last.dblclick();
    await app.page.locator('.rf-mind-edit[contenteditable="true"]').waitFor();
    await app.page.keyboard.type('Last one');
    await app.page.keyboard.press('Enter');
    await expect.poll(() => markdown(app!)).toContain('- Last one\n');
  });
});

describe('a large map\'s first build', () => {
  it('shows its progress in the pane, then the map in its place', { timeout: 120_000 }, async () => {
    const lines = ['# Big', ''];
    for (let h = 0; h < 60; h++) {
      lines.push(`## Part ${h}`, '');
      for (let i = 0; i < 50; i++) lines.push(`- Item ${h}.${i} with a few more words`);
      lines.push('');
    }
    app = await openDocument(harness, lines.join('\n'));
    // What the pane shows as the page changes: the progress bar (by its label) or nodes, each change once.
    await app.page.evaluate(() => {
      const seen: string[] = [];
      (window as unknown as { __seen: string[] }).__seen = seen;
      new MutationObserver(() => {
        const bar = document.querySelector('.mindmap-host [role="progressbar"]');
        const now = document.querySelector('.mindmap-host .rf-mind-node') ? 'nodes' : bar ? bar.getAttribute('aria-label') : null;
        if (now && now !== seen[seen.length - 1]) seen.push(now);
      }).observe(document.body, { childList: true, subtree: true });
      window.__quilloraApp!.store.getState().setMode('mindmap');
    });
    const bar = app.page.locator('.mindmap-host [role="progressbar"]');
    await app.page.locator('.mindmap-host .rf-mind-node').first().waitFor();
    await bar.waitFor({ state: 'detached' });
    expect(await app.page.evaluate(() => (window as unknown as { __seen: string[] }).__seen)).toEqual(['Building the map…', 'nodes']);
  });
});

describe('long topics', () => {
  it('shows a map of two long lines with each topic cut to its start and an ellipsis, and keeps the lines whole', async () => {
    const line = (word: string) => `${word} `.repeat(40_000).trimEnd();
    const text = `- ${line('first')}\n- ${line('second')}\n`;
    app = await openMap(text);
    await expect.poll(() => app!.page.locator('.mindmap-host .rf-mind-node').count()).toBe(3);
    const shown = await app.page.evaluate(() =>
      Array.from(document.querySelectorAll('.mindmap-host .rf-mind-node:not(.root) .rf-mind-body'), (body) => body.textContent ?? ''),
    );
    expect(shown.sort().map((t) => [t.slice(0, 12), t.endsWith('…'), t.length < 4000])).toEqual([
      ['first first ', true, true],
      ['second secon', true, true],
    ]);
    expect(await markdown(app)).toBe(text);
  });
});

describe('keys on the map', () => {
  /** The first heading below the root in the starter document, and the text from it to the next such heading. */
  function firstBranch(): { title: string; text: string } {
    const lines = starter.split('\n');
    const start = lines.findIndex((line) => line.startsWith('## '));
    const end = lines.findIndex((line, i) => i > start && line.startsWith('## '));
    return { title: lines[start]!.slice(3).trim(), text: lines.slice(start, end < 0 ? undefined : end).join('\n') };
  }

  it('adds a child with Tab, typing and Enter', async () => {
    app = await openMap(starter);
    const root = await app.page.locator('.rf-mind-node.root').textContent();
    await selectNode(app, root!.trim());
    await app.page.keyboard.press('Tab');
    await app.page.locator('.rf-mind-edit[contenteditable="true"]').waitFor();
    expect(await markdown(app)).toBe(starter);
    await app.page.keyboard.type('Fresh branch');
    await app.page.keyboard.press('Enter');
    await expect.poll(() => markdown(app!)).toContain('Fresh branch');
    // A leaf that gains a child draws the edge from a connection point it did not have.
    const leaf = await app.page.evaluate(() => {
      const leaves = Array.from(document.querySelectorAll('.mindmap-host .rf-mind-node')).filter((n) => !n.querySelector('.rf-mind-toggle'));
      return leaves.find((n) => !n.classList.contains('root') && n.textContent !== 'Fresh branch')!.textContent!;
    });
    const nodes = await app.page.locator('.mindmap-host .rf-mind-node').count();
    await selectNode(app, leaf);
    await app.page.keyboard.press('Tab');
    await app.page.locator('.rf-mind-edit[contenteditable="true"]').waitFor();
    await app.page.keyboard.type('Leaf child');
    await app.page.keyboard.press('Enter');
    await expect.poll(() => markdown(app!)).toContain('Leaf child');
    await expect.poll(() => app!.page.locator('.mindmap-host .rf-mind-node').count()).toBe(nodes + 1);
    await expect.poll(() => drawnEdges(app!)).toBe(nodes);
  });

  it('deletes a branch with Delete, restores it with Ctrl+Z, and ignores Backspace in the tab bar', async () => {
    const branch = firstBranch();
    expect(starter).toContain(branch.text);
    app = await openMap(starter);
    await app.page.evaluate(() => window.__quilloraApp!.store.getState().setWindowMode('tab'));
    await selectNode(app, branch.title);
    await app.page.locator('.tabbar button').first().focus();
    await app.page.keyboard.press('Backspace');
    await app.page.keyboard.press('Delete');
    expect(await markdown(app)).toBe(starter);
    await selectNode(app, branch.title);
    await app.page.keyboard.press('Delete');
    await expect.poll(() => markdown(app!)).not.toContain(`## ${branch.title}`);
    expect(await markdown(app)).not.toContain(branch.text);
    await app.page.keyboard.press('Control+z');
    await expect.poll(() => markdown(app!)).toBe(starter);
  });
});
