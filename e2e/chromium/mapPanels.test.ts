// What the map shows over its nodes: the layout switcher writes the
// document's direction (and a click on the current one still counts as an
// edit), on a phone the node bar edits the map, and the drop guide sits where
// the dragged node would land.
import { readFile, writeFile } from 'node:fs/promises';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { createFileHost, type FileHost } from './fileHost';
import type { App } from './harness';
import { usePageSession } from './fileSession';
import { markdown, selectNode, showAsMap } from './mapPage';

const DOC = '# Plan\n\n## Work\n\n- Draft\n\n## Home\n\n- Garden\n';
const IPHONE = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1';

const { harness } = usePageSession();
let files: FileHost;
let app: App | undefined;

beforeAll(async () => {
  files = await createFileHost();
});

afterAll(async () => {
  await files?.remove();
});

afterEach(async () => {
  if (app) expect(app.errors).toEqual([]);
  await app?.close();
  app = undefined;
});

/** Opens `name` (written with DOC first) from disk as a clean document shown as a map. */
async function openFileAsMap(name: string): Promise<{ page: App['page']; file: string }> {
  const file = files.file(name);
  await writeFile(file, DOC);
  app = await harness.openApp({ files, answers: { take_opened_file: { value: file } }, emptyStorage: true });
  const { page } = app;
  await page.waitForFunction(() => window.__quilloraApp?.store.getState().markdown.startsWith('# Plan'));
  await page.evaluate(() => {
    window.__quilloraApp!.store.getState().setMode('mindmap');
    // Remembers whether the document was ever marked changed from now on (the auto-save clears the mark again).
    const w = window as unknown as { __wasDirty: boolean };
    w.__wasDirty = false;
    window.__quilloraApp!.store.subscribe((s) => (w.__wasDirty ||= s.dirty));
  });
  await page.locator('.mindmap-host .rf-mind-node').first().waitFor();
  // Marks the map on show, to tell it from one built later.
  await page.evaluate(() => document.querySelector('.mindmap-host')!.setAttribute('data-earlier', ''));
  expect(await page.evaluate(() => window.__quilloraApp!.store.getState().dirty)).toBe(false);
  return { page, file };
}

/** The lines of the frontmatter block at the start of the file on disk (none without one). */
async function savedFrontmatter(file: string): Promise<string[]> {
  const block = /^---\n([\s\S]*?)\n---\n/.exec(await readFile(file, 'utf8'));
  return block ? block[1]!.split('\n') : [];
}

const wasDirty = (page: App['page']) => page.evaluate(() => (window as unknown as { __wasDirty: boolean }).__wasDirty);
const frontmatter = (page: App['page']) => page.evaluate(() => window.__quilloraApp!.store.getState().frontmatter);

describe('the layout switcher', () => {
  it('shows the six layouts in order, the current one pressed, then the flowers button, and no node bar on a desktop', async () => {
    const { page } = await openFileAsMap('shown.md');
    const buttons = page.locator('.mindmap-host .rf-style-switcher .rf-style-btn');
    expect(await buttons.evaluateAll((list) => list.map((b) => [b.getAttribute('aria-label'), b.getAttribute('aria-pressed')]))).toEqual([
      ['Left', 'false'],
      ['Right', 'false'],
      ['Both', 'true'],
      ['Top-down', 'false'],
      ['Fishbone', 'false'],
      ['Radial', 'false'],
      ['Flower mode', 'false'],
    ]);
    expect(await page.locator('.mindmap-host .rf-style-btn.active').getAttribute('title')).toBe('Both');
    expect(await page.locator('.mindmap-host .rf-node-bar').count()).toBe(0);
    const looks = await page.evaluate(() => {
      const host = document.querySelector<HTMLElement>('.mindmap-host')!;
      const probe = document.createElement('span');
      probe.style.color = 'var(--ql-accent)';
      host.appendChild(probe);
      const accent = getComputedStyle(probe).color;
      probe.remove();
      const active = document.querySelector('.rf-style-btn.active')!;
      const idle = document.querySelector('.rf-style-btn:not(.active)')!;
      const icon = idle.querySelector('svg')!;
      const dot = idle.querySelector('circle')!;
      return {
        column: getComputedStyle(document.querySelector('.rf-style-switcher')!).flexDirection,
        button: [idle.getBoundingClientRect().width, idle.getBoundingClientRect().height],
        icon: [icon.getBoundingClientRect().width, getComputedStyle(icon).strokeWidth, getComputedStyle(icon).fill],
        dotFilled: getComputedStyle(dot).fill === getComputedStyle(idle).color,
        activeFilled: getComputedStyle(active).backgroundColor === accent,
        activeColour: getComputedStyle(active).color,
      };
    });
    expect(looks).toEqual({
      column: 'column',
      button: [28, 28],
      icon: [18, '1.6px', 'none'],
      dotFilled: true,
      activeFilled: true,
      activeColour: 'rgb(255, 255, 255)',
    });
  });

  it('"Radial" writes the direction into the frontmatter and draws the map again, radial', async () => {
    const { page, file } = await openFileAsMap('radial.md');
    await page.getByRole('button', { name: 'Radial' }).click();
    await page.locator('.mindmap-host.rf-dir-radial:not([data-earlier]) .rf-mind-node').first().waitFor();
    expect(await page.locator('.mindmap-host').count()).toBe(1);
    expect(await frontmatter(page)).toMatch(/^mindmap_type: radial$/m);
    expect(await page.getByRole('button', { name: 'Radial' }).getAttribute('aria-pressed')).toBe('true');
    expect(await page.locator('.mindmap-host .rf-mind-node').count()).toBe(5);
    // The auto-save writes the document with its new direction.
    await expect.poll(() => savedFrontmatter(file)).toContain('mindmap_type: radial');
    expect(await markdown(app!)).toBe(DOC);
  });

  it('a click on the current direction marks the document changed, writes its direction and keeps the map', async () => {
    const { page, file } = await openFileAsMap('current.md');
    await page.locator('.mindmap-host .rf-style-btn.active').click();
    await expect.poll(() => wasDirty(page)).toBe(true);
    expect(await frontmatter(page)).toMatch(/^mindmap_type: side$/m);
    await expect.poll(() => savedFrontmatter(file)).toContain('mindmap_type: side');
    // The same map element: no new map was built.
    expect(await page.locator('.mindmap-host[data-earlier]').count()).toBe(1);
    expect(await page.locator('.mindmap-host').count()).toBe(1);
  });
});

describe('the node bar on a phone', () => {
  async function openOnPhone(): Promise<App> {
    const phone = await harness.openApp({ answers: { take_opened_file: { value: null } } });
    app = phone;
    const cdp = await phone.page.context().newCDPSession(phone.page);
    await cdp.send('Emulation.setUserAgentOverride', { userAgent: IPHONE });
    await phone.page.evaluate(() => localStorage.clear());
    await phone.page.reload();
    await phone.page.waitForFunction(() => window.__quilloraApp !== undefined);
    await showAsMap(phone, 'right', DOC);
    return phone;
  }

  it('adds a child to the selected node, and raises the zoom controls above the bar', async () => {
    const { page } = await openOnPhone();
    const bar = page.locator('.mindmap-host .rf-node-bar');
    expect(await bar.locator('.rf-node-btn').evaluateAll((list) => list.map((b) => [b.getAttribute('title'), b.className]))).toEqual([
      ['Add child', 'rf-node-btn'],
      ['Add sibling', 'rf-node-btn'],
      ['Edit node', 'rf-node-btn'],
      ['Delete node', 'rf-node-btn rf-node-btn-danger'],
    ]);
    const lift = await page.evaluate(() => {
      const host = document.querySelector('.mindmap-host')!.getBoundingClientRect();
      const controls = document.querySelector('.mindmap-host .react-flow__controls')!.getBoundingClientRect();
      const bar = document.querySelector('.mindmap-host .rf-node-bar')!.getBoundingClientRect();
      return { controls: Math.round(host.bottom - controls.bottom), barBottom: Math.round(host.bottom - bar.bottom) };
    });
    expect(lift).toEqual({ controls: 64, barBottom: 0 });
    // Buttons of the bar's height; text in the map's text colour, the delete button in the palette's danger colour.
    const buttons = await bar.locator('.rf-node-btn').evaluateAll((list) => {
      const colourOf = (value: string) => {
        const probe = document.createElement('span');
        probe.style.color = value;
        list[0]!.parentElement!.appendChild(probe);
        const colour = getComputedStyle(probe).color;
        probe.remove();
        return colour;
      };
      const text = colourOf('var(--ql-text, #1f2330)');
      const danger = colourOf('var(--ql-danger, #d64545)');
      return list.map((b) => [b.getBoundingClientRect().height >= 52, getComputedStyle(b).color === (b.classList.contains('rf-node-btn-danger') ? danger : text)]);
    });
    expect(buttons).toEqual(Array(4).fill([true, true]));

    // With the root selected, delete does nothing.
    await selectNode(app!, 'Plan');
    await bar.getByRole('button', { name: 'Delete node' }).click();
    expect(await markdown(app!)).toBe(DOC);

    await selectNode(app!, 'Work');
    await bar.getByRole('button', { name: 'Add child' }).click();
    await page.locator('.rf-mind-edit[contenteditable="true"]').waitFor();
    await page.keyboard.type('From the bar');
    await page.keyboard.press('Enter');
    await expect.poll(() => markdown(app!)).toBe(DOC.replace('- Draft\n', '- Draft\n- From the bar\n'));
    expect(await page.locator('.mindmap-host .rf-mind-node.selected').textContent()).toBe('From the bar');
  });
});

describe('the drop guide', () => {
  it.each([
    // [zone classes, guide classes, where the guide sits against the node]
    ['drop-target drop-before', '', 'above'],
    ['drop-target drop-after', '', 'below'],
    ['drop-target drop-child', '', 'right'],
    ['drop-target drop-child', 'left', 'left'],
  ])('with %s and guide class "%s": the guide sits %s', async (zone, side, where) => {
    const { page } = await openFileAsMap(`guide-${where}.md`);
    const place = await page.evaluate(
      ([zoneClasses, guideClasses]) => {
        const node = Array.from(document.querySelectorAll<HTMLElement>('.rf-mind-node')).find((n) => n.textContent?.startsWith('Work'))!;
        node.classList.add(...zoneClasses!.split(' '));
        const guide = document.createElement('div');
        guide.className = `rf-drop-guide ${guideClasses}`.trim();
        guide.innerHTML = '<span class="rf-drop-guide-icon">\uff0b</span><span class="rf-drop-guide-label">Add below</span>';
        node.prepend(guide);
        // The guide is placed against the node's padding box (inside the underline).
        const outer = node.getBoundingClientRect();
        const z = outer.width / node.offsetWidth;
        const top = outer.top + node.clientTop * z;
        const left = outer.left + node.clientLeft * z;
        const n = { top, left, right: left + node.clientWidth * z, bottom: top + node.clientHeight * z, width: node.clientWidth * z, height: node.clientHeight * z };
        const g = guide.getBoundingClientRect();
        const style = getComputedStyle(guide);
        return {
          gapAbove: Math.round((n.top - g.bottom) / z),
          gapBelow: Math.round((g.top - n.bottom) / z),
          gapRight: Math.round((g.left - n.right) / z),
          gapLeft: Math.round((n.left - g.right) / z),
          centredX: Math.abs(g.left + g.width / 2 - (n.left + n.width / 2)) < 1,
          centredY: Math.abs(g.top + g.height / 2 - (n.top + n.height / 2)) < 1,
          pill: [style.borderTopLeftRadius, style.color, style.fontSize, style.pointerEvents, style.whiteSpace],
        };
      },
      [zone, side] as const,
    );
    const expected = {
      above: { gapAbove: 4, centredX: true },
      below: { gapBelow: 4, centredX: true },
      right: { gapRight: 6, centredY: true },
      left: { gapLeft: 6, centredY: true },
    }[where]!;
    expect(place).toMatchObject({ ...expected, pill: ['999px', 'rgb(255, 255, 255)', '11px', 'none', 'nowrap'] });
  });
});
