// Mind maps embedded in a document: drawn in the editor's live preview as
// static maps in the editor's colours, light and dark.
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { openDocument, RESULTS_DIR, type App } from './harness';
import { usePageSession } from './fileSession';

const session = usePageSession();
const { harness } = session;

const DOC = [
  'Plans for the week.',
  '',
  '```mindmap',
  '# Week',
  '## Work',
  '- Report',
  '- **Review** the `draft`',
  '## Home',
  '- [ ] Garden',
  '## Learning <b>bold?</b>',
  '```',
  '',
  '```mindmap down',
  '# Tree',
  '## Left',
  '## Right',
  '```',
  '',
  '```mindmap radial',
  '# Hub',
  '## North',
  '- Pole',
  '## South',
  '## East',
  '```',
  '',
  '```mindmap fishbone',
  '# Late delivery',
  '## Supplier',
  '- Slow parts',
  '- Wrong parts',
  '## Transport',
  '- Traffic',
  '```',
  '',
  'The end.',
].join('\n');

interface Drawn {
  text: string;
  box: { x: number; y: number; width: number; height: number };
  display: string;
  color: string;
  borderColor: string;
}

/** The node boxes of the n-th drawing as the page lays them out. */
function drawnNodes(a: App, n: number): Promise<Drawn[]> {
  return a.page.evaluate((index) => {
    const svg = document.querySelectorAll('.cm-md-mindmap > svg.ql-static-svg')[index]!;
    return Array.from(svg.querySelectorAll<HTMLElement>('.ql-static-node')).map((node) => {
      const r = node.getBoundingClientRect();
      const style = getComputedStyle(node);
      return {
        text: node.textContent!,
        box: { x: r.x, y: r.y, width: r.width, height: r.height },
        display: style.display,
        color: style.color,
        borderColor: node.classList.contains('underline') ? style.borderBottomColor : style.borderTopColor,
      };
    });
  }, n);
}

const editorTextColour = (a: App) => a.page.evaluate(() => getComputedStyle(document.querySelector('.cm-content')!).color);

const overlap = (p: Drawn['box'], q: Drawn['box']) => p.x < q.x + q.width && q.x < p.x + p.width && p.y < q.y + q.height && q.y < p.y + p.height;

describe('embedded mind map', () => {
  it('draws each mindmap block as a static map in the editor colours, light and dark, and gives the source back on a click', async () => {
    session.app = await openDocument(harness, DOC, 1400);
    const page = session.app.page;
    await expect.poll(() => page.locator('.cm-md-mindmap > svg.ql-static-svg').count()).toBe(4);
    await expect(page.locator('.cm-md-mindmap-error').count()).resolves.toBe(0);

    const side = await drawnNodes(session.app, 0);
    expect(side.map((n) => n.text)).toEqual(['Week', 'Work', 'Report', 'Review the draft', 'Home', 'Garden', 'Learning <b>bold?</b>']);
    for (const [i, p] of side.entries()) for (const q of side.slice(i + 1)) expect(overlap(p.box, q.box), `${p.text} / ${q.text}`).toBe(false);
    expect(side.every((n) => n.display === 'flex')).toBe(true);
    // The spaces around "the" take room between the bold word and the code.
    const spaces = await page.evaluate(() => {
      const strong = document.querySelector('.ql-static-node strong')!;
      const text = strong.nextSibling as Text;
      const range = document.createRange();
      range.selectNodeContents(text);
      const whole = range.getBoundingClientRect().width;
      range.setStart(text, 1);
      range.setEnd(text, text.length - 1);
      return [text.data, whole - range.getBoundingClientRect().width];
    });
    expect(spaces[0]).toBe(' the ');
    expect(spaces[1]).toBeGreaterThan(4);
    const light = await editorTextColour(session.app);
    expect(side.map((n) => n.color)).toEqual(side.map(() => light));
    // The root takes the accent, the branches the palette: Work, Home, Learning.
    expect([side[0]!.borderColor, side[1]!.borderColor, side[4]!.borderColor, side[6]!.borderColor]).toEqual([
      'rgb(74, 124, 240)',
      'rgb(221, 120, 120)',
      'rgb(234, 118, 203)',
      'rgb(136, 57, 239)',
    ]);
    const down = await drawnNodes(session.app, 1);
    expect(down.map((n) => n.text)).toEqual(['Tree', 'Left', 'Right']);
    expect(down[1]!.box.y).toBeGreaterThan(down[0]!.box.y + down[0]!.box.height);
    const radial = await drawnNodes(session.app, 2);
    expect(radial.map((n) => [n.text, Math.abs(n.box.width - n.box.height) < 0.5])).toEqual(['Hub', 'North', 'Pole', 'South', 'East'].map((t) => [t, true]));
    await page.locator('.cm-md-mindmap').first().screenshot({ path: path.join(RESULTS_DIR, 'mindmap-block-light.png') });
    await page.screenshot({ path: path.join(RESULTS_DIR, 'mindmap-blocks-light.png') });

    await page.evaluate(() => window.__quilloraApp!.store.getState().setEditorThemeMode('dark'));
    await expect.poll(() => page.evaluate(() => document.documentElement.dataset.mode)).toBe('dark');
    const dark = await editorTextColour(session.app);
    expect(dark).not.toBe(light);
    await expect.poll(async () => (await drawnNodes(session.app!, 0)).map((n) => n.color)).toEqual(side.map(() => dark));
    await page.locator('.cm-md-mindmap').first().screenshot({ path: path.join(RESULTS_DIR, 'mindmap-block-dark.png') });
    await page.screenshot({ path: path.join(RESULTS_DIR, 'mindmap-blocks-dark.png') });

    await page.locator('.cm-md-mindmap').nth(1).click();
    await expect.poll(() => page.locator('.cm-md-mindmap').count()).toBe(3);
    await expect(page.locator('.cm-line', { hasText: '```mindmap down' }).count()).resolves.toBe(1);
  });
});
