// Dragging map nodes onto others: with the mouse, and on a touch screen
// after a long press. The text follows every drop; a drop that would change
// nothing writes nothing.
import { afterEach, describe, expect, it } from 'vitest';
import { openDocument, type App } from './harness';
import { usePageSession } from './fileSession';

const { harness } = usePageSession();
let app: App | undefined;

afterEach(async () => {
  if (app) expect(app.errors).toEqual([]);
  await app?.close();
  app = undefined;
});

const DOC = ['# Plan', '', '## Work', '', '- Report', '- Mail', '', '## Home', '', '- Garden', '    - Beds', ''].join('\n');

async function openMap(touch = false): Promise<App> {
  const opened = await openDocument(harness, DOC);
  if (touch) {
    // Touch emulation before the map mounts, so that the canvas takes touches on its nodes.
    const cdp = await opened.page.context().newCDPSession(opened.page);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  }
  await opened.page.evaluate(() => window.__quilloraApp!.store.getState().setMode('mindmap'));
  await opened.page.locator('.mindmap-host .rf-mind-node').first().waitFor();
  await opened.page.locator('.mindmap-host .rf-mind-node', { hasText: 'Beds' }).waitFor();
  return opened;
}

function markdown(a: App): Promise<string> {
  return a.page.evaluate(() => window.__quilloraApp!.store.getState().markdown);
}

async function centreOf(a: App, text: string): Promise<{ x: number; y: number }> {
  const box = await a.page.locator('.mindmap-host .rf-mind-node', { hasText: text }).first().boundingBox();
  if (!box) throw new Error(`no node ${text}`);
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/** The drag is over once the copy at the old place is gone; a drop writes before that. */
async function dragEnded(a: App): Promise<void> {
  await expect.poll(() => a.page.locator('.drag-ghost, .react-flow__node[data-id="__drag_origin__"]').count()).toBe(0);
}

describe('dragging with the mouse', () => {
  it('a heading dropped on the middle of another heading moves its Markdown under it', async () => {
    app = await openMap();
    const from = await centreOf(app, 'Home');
    const to = await centreOf(app, 'Work');
    await app.page.mouse.move(from.x, from.y);
    await app.page.mouse.down();
    await app.page.mouse.move(to.x, to.y, { steps: 8 });
    // While it is dragged: the ghost, the target with its guide, and the branch still drawn at the old place.
    await expect.poll(() => app!.page.locator('.rf-mind-node.drop-target.drop-child', { hasText: 'Work' }).count()).toBe(1);
    await expect(app.page.locator('.rf-drop-guide-label').textContent()).resolves.toBe('Add as child');
    expect(await app.page.locator('.rf-mind-node.drag-ghost', { hasText: 'Home' }).count()).toBe(1);
    expect(await app.page.locator('.react-flow__node[data-id="__drag_origin__"]').count()).toBe(1);
    expect(await markdown(app)).toBe(DOC);
    await app.page.mouse.up();
    await expect
      .poll(() => markdown(app!))
      .toBe(['# Plan', '', '## Work', '', '- Report', '- Mail', '', '### Home', '', '- Garden', '    - Beds', ''].join('\n'));
    await dragEnded(app);
    // The moved node is selected, in its new place: right of its new parent.
    const home = app.page.locator('.react-flow__node', { hasText: 'Home' }).first();
    await expect.poll(() => home.evaluate((n) => n.classList.contains('selected'))).toBe(true);
    expect((await centreOf(app, 'Home')).x).toBeGreaterThan((await centreOf(app, 'Work')).x);
  });

  it('a node dropped on its own child writes nothing and goes back to its place', async () => {
    app = await openMap();
    const from = await centreOf(app, 'Garden');
    const to = await centreOf(app, 'Beds');
    await app.page.mouse.move(from.x, from.y);
    await app.page.mouse.down();
    await app.page.mouse.move(to.x, to.y, { steps: 8 });
    await expect.poll(() => app!.page.locator('.rf-mind-node.drag-ghost').count()).toBe(1);
    expect(await app.page.locator('.drop-target').count()).toBe(0);
    await app.page.mouse.up();
    await dragEnded(app);
    expect(await markdown(app)).toBe(DOC);
    const back = await centreOf(app, 'Garden');
    expect([Math.round(back.x), Math.round(back.y)]).toEqual([Math.round(from.x), Math.round(from.y)]);
  });

  it('a heading dropped on a list item: the map shows what the text then says', async () => {
    app = await openMap();
    const from = await centreOf(app, 'Home');
    const to = await centreOf(app, 'Report');
    await app.page.mouse.move(from.x, from.y);
    await app.page.mouse.down();
    await app.page.mouse.move(to.x, to.y, { steps: 8 });
    await expect.poll(() => app!.page.locator('.rf-mind-node.drop-target', { hasText: 'Report' }).count()).toBe(1);
    await app.page.mouse.up();
    await expect.poll(() => markdown(app!)).not.toBe(DOC);
    await dragEnded(app);
    // The heading stands at the start of a line after Report's, so the text holds it, with the rest of the list,
    // under Work and not under Report: the map shows Report without a child and Home with Garden and Mail.
    const written = await markdown(app);
    expect(written).toBe(['# Plan', '', '## Work', '', '- Report', '### Home', '', '- Garden', '    - Beds', '- Mail', ''].join('\n'));
    const report = app.page.locator('.rf-mind-node', { hasText: 'Report' });
    await expect.poll(() => report.locator('.rf-mind-toggle').count()).toBe(0);
    const mail = await centreOf(app, 'Mail');
    expect(mail.x).toBeGreaterThan((await centreOf(app, 'Home')).x);
    expect(await app.page.locator('.mindmap-host .rf-mind-node').count()).toBe(7);
  });
});

describe('dragging on a touch screen', () => {
  it('a long press lifts the node and the same finger drags it', async () => {
    app = await openMap(true);
    const cdp = await app.page.context().newCDPSession(app.page);
    const touch = (type: 'touchStart' | 'touchMove' | 'touchEnd', x: number, y: number) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    const from = await centreOf(app, 'Garden');
    const to = await centreOf(app, 'Work');
    await touch('touchStart', from.x, from.y);
    const node = app.page.locator('.react-flow__node', { hasText: 'Garden' }).first();
    await expect.poll(() => node.evaluate((n) => n.classList.contains('rf-lifted'))).toBe(true);
    for (let i = 1; i <= 8; i++) await touch('touchMove', from.x + ((to.x - from.x) * i) / 8, from.y + ((to.y - from.y) * i) / 8);
    await expect.poll(() => app!.page.locator('.rf-mind-node.drop-target', { hasText: 'Work' }).count()).toBe(1);
    await touch('touchEnd', to.x, to.y);
    await expect.poll(() => markdown(app!)).toBe(['# Plan', '', '## Work', '', '- Report', '- Mail', '- Garden', '    - Beds', '', '## Home', ''].join('\n'));
    await dragEnded(app);
    expect(await app.page.locator('.rf-lifted').count()).toBe(0);
  });
});
