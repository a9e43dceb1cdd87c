// The map's keyboard on the starter document: new siblings and parents,
// renaming, reordering, moving the selection, fitting the view and opening
// levels, each checked on the document text and the selected node.
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { openDocument, type App } from './harness';
import { usePageSession } from './fileSession';
import { markdown, readStarter, selectedTopic, selectNode, showAsMap } from './mapPage';

const { harness } = usePageSession();
/** One page for every case: each starts by opening the starter document again. */
let app: App;
let starter = '';

beforeAll(async () => {
  starter = await readStarter(harness);
  app = await openDocument(harness, starter);
});

afterEach(() => {
  expect(app.errors).toEqual([]);
});

/** The starter with `text` put in place of `line` (which must be there). */
function replaced(body: string, line: string, text: string): string {
  expect(body).toContain(line);
  return body.replace(line, text);
}

const ROOT = 'Welcome to Quillora';
const PRESS = 'Press Alt+Q to switch to mind-map mode';

interface KeyCase {
  name: string;
  direction?: string;
  /** The node clicked first; none: the empty canvas is clicked, so the map has the focus and no selection. */
  select: string | null;
  keys: string[];
  /** Typed into the node editor the keys open, then committed with Enter. */
  type?: string;
  /** The keys add a leaf, which stays out of the text until it is named. */
  leaf?: boolean;
  body(starter: string): string;
  selected: string | null;
}

const SAME = (s: string): string => s;

const cases: KeyCase[] = [
  {
    name: 'Enter adds a sibling after the selected heading',
    select: 'Tables from CSV',
    keys: ['Enter'],
    type: 'Added',
    leaf: true,
    body: (s) => replaced(s, '## Diagrams with Mermaid\n', '## Added\n\n## Diagrams with Mermaid\n'),
    selected: 'Added',
  },
  {
    name: 'Enter adds a sibling after the selected list item',
    select: 'Drag a .md file',
    keys: ['Enter'],
    type: 'Added',
    leaf: true,
    body: (s) => replaced(s, '- Drag a `.md` file onto the window\n', '- Drag a `.md` file onto the window\n- Added\n'),
    selected: 'Added',
  },
  {
    name: 'Shift+Enter adds a sibling before the selected heading',
    select: 'Tables from CSV',
    keys: ['Shift+Enter'],
    type: 'Added',
    leaf: true,
    body: (s) => replaced(s, '## Tables from CSV\n', '## Added\n\n## Tables from CSV\n'),
    selected: 'Added',
  },
  {
    name: 'Ctrl+Enter puts a new parent in the heading’s place',
    select: 'Note',
    keys: ['Control+Enter'],
    type: 'Added',
    body: (s) => replaced(s, '## Note\n', '## Added\n\n### Note\n'),
    selected: 'Added',
  },
  {
    name: 'F2 renames the selected node',
    select: 'Note',
    keys: ['F2'],
    type: 'Remark',
    body: (s) => replaced(s, '## Note\n', '## Remark\n'),
    selected: 'Remark',
  },
  {
    name: 'Alt+ArrowUp swaps a heading with the one before it',
    select: 'Diagrams with Mermaid',
    keys: ['Alt+ArrowUp'],
    body: (s) => {
      const tables = s.slice(s.indexOf('## Tables from CSV'), s.indexOf('## Diagrams with Mermaid'));
      const diagrams = s.slice(s.indexOf('## Diagrams with Mermaid'), s.indexOf('## Note'));
      return replaced(s, tables + diagrams, diagrams + tables);
    },
    selected: 'Diagrams with Mermaid',
  },
  { name: 'Alt+ArrowUp on a first child does nothing', select: 'Getting started', keys: ['Alt+ArrowUp'], body: SAME, selected: 'Getting started' },
  { name: 'Enter and Ctrl+Enter on the root do nothing', select: ROOT, keys: ['Enter', 'Control+Enter'], body: SAME, selected: ROOT },
  { name: 'an arrow with nothing selected selects the root', select: null, keys: ['ArrowDown'], body: SAME, selected: ROOT },
  { name: 'ArrowLeft goes from a list item to its parent', select: 'Rename, add', keys: ['ArrowLeft'], body: SAME, selected: PRESS },
  { name: 'ArrowDown goes to the item below', select: 'Open a .md file', keys: ['ArrowDown'], body: SAME, selected: 'Drag a .md file onto the window' },
  { name: 'ArrowUp goes to the item above', select: 'Drag a .md file', keys: ['ArrowUp'], body: SAME, selected: 'Open a .md file with Ctrl+O' },
  { name: 'ArrowDown passes over the node’s own subtree', select: PRESS, keys: ['ArrowDown'], body: SAME, selected: 'Save with Ctrl+S' },
  { name: 'top-down: ArrowDown walks to the next heading of the same depth', direction: 'down', select: 'Tables from CSV', keys: ['ArrowDown'], body: SAME, selected: 'Diagrams with Mermaid' },
  { name: 'top-down: ArrowUp walks to the previous heading of the same depth', direction: 'down', select: 'Tables from CSV', keys: ['ArrowUp'], body: SAME, selected: 'Getting started' },
];

describe('keys on the starter map', () => {
  it.each(cases)('$name', async ({ direction, select, keys, type, leaf, body, selected }) => {
    await showAsMap(app, direction ?? 'side', starter);
    if (select === null) await app.page.locator('.mindmap-host').click({ position: { x: 5, y: 5 } });
    else await selectNode(app, select);
    for (const key of keys) await app.page.keyboard.press(key);
    if (type !== undefined) {
      await app.page.locator('.rf-mind-edit[contenteditable="true"]').waitFor();
      // A new leaf is on show but not yet in the text: it enters at its rename.
      if (leaf) expect(await markdown(app)).toBe(starter);
      await app.page.keyboard.type(type);
      await app.page.keyboard.press('Enter');
    }
    const expected = body(starter);
    await expect.poll(() => markdown(app)).toBe(expected);
    await expect.poll(() => selectedTopic(app)).toBe(selected);
    expect(await app.page.locator('.rf-mind-edit').count()).toBe(0);
  });
});

/** The centres of the drawn nodes, by their topic text. */
function centres(a: App): Promise<{ text: string; x: number; y: number }[]> {
  return a.page.evaluate(() =>
    Array.from(document.querySelectorAll<HTMLElement>('.mindmap-host .rf-mind-node')).map((node) => {
      const topic = node.querySelector('.rf-mind-body')!.cloneNode(true) as Element;
      topic.querySelectorAll('.ql-blocks').forEach((blocks) => blocks.remove());
      const r = node.getBoundingClientRect();
      return { text: topic.textContent ?? '', x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }),
  );
}

/** Waits until the drawn nodes stop moving (layout, fit and centring animations over). */
async function settled(a: App): Promise<void> {
  let last = '';
  for (;;) {
    const now = JSON.stringify(await centres(a));
    if (now === last) return;
    last = now;
    await a.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await a.page.waitForTimeout(100);
  }
}

const BRANCHES = ['Getting started', 'Tables from CSV', 'Diagrams with Mermaid', 'Note'];

describe('keys on the starter map, by what the page shows', () => {
  it('ArrowRight from the root selects the right-hand branch nearest in height, ArrowLeft goes back', async () => {
    await showAsMap(app, 'side', starter);
    await selectNode(app, ROOT);
    await settled(app);
    const drawn = await centres(app);
    const root = drawn.find((c) => c.text === ROOT)!;
    const right = drawn.filter((c) => BRANCHES.includes(c.text) && c.x > root.x);
    expect(right.length).toBeGreaterThan(0);
    const nearest = right.reduce((best, c) => (Math.abs(c.y - root.y) < Math.abs(best.y - root.y) ? c : best));
    await app.page.keyboard.press('ArrowRight');
    await expect.poll(() => selectedTopic(app)).toBe(nearest.text);
    await app.page.keyboard.press('ArrowLeft');
    await expect.poll(() => selectedTopic(app)).toBe(ROOT);
    expect(await markdown(app)).toBe(starter);
  });

  it('F1 brings the whole map back into view after zooming in', async () => {
    await showAsMap(app, 'side', starter);
    await selectNode(app, 'Note');
    const inside = () =>
      app.page.evaluate(() => {
        const pane = document.querySelector('.mindmap-host .rf-pane')!.getBoundingClientRect();
        const nodes = Array.from(document.querySelectorAll('.mindmap-host .rf-mind-node')).map((n) => n.getBoundingClientRect());
        return nodes.every((r) => r.left >= pane.left && r.right <= pane.right && r.top >= pane.top && r.bottom <= pane.bottom);
      });
    const count = () => app.page.locator('.mindmap-host .rf-mind-node').count();
    await settled(app);
    const all = await count();
    expect(all).toBe(12);
    for (let i = 0; i < 4; i++) await app.page.keyboard.press('Control+=');
    await settled(app);
    expect(await inside()).toBe(false);
    await app.page.keyboard.press('F1');
    await settled(app);
    expect(await count()).toBe(all);
    expect(await inside()).toBe(true);
    expect(await selectedTopic(app)).toBe('Note');
  });

  it('a move made on the map is in the body as soon as pending edits are flushed, in the same task', async () => {
    await showAsMap(app, 'side', starter);
    await selectNode(app, 'Diagrams with Mermaid');
    const body = await app.page.evaluate(() => {
      const host = document.querySelector('.mindmap-host')!;
      host.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowUp', altKey: true, bubbles: true, cancelable: true }));
      window.__quilloraApp!.flushPendingEdits();
      return window.__quilloraApp!.store.getState().markdown;
    });
    expect(body.indexOf('## Diagrams with Mermaid')).toBeGreaterThan(-1);
    expect(body.indexOf('## Diagrams with Mermaid')).toBeLessThan(body.indexOf('## Tables from CSV'));
    await expect.poll(() => markdown(app)).toBe(body);
  });

  it('Ctrl+K then 1 opens the headings and folds the items below them, without writing the text', async () => {
    await showAsMap(app, 'side', starter);
    await app.page.locator('.rf-mind-node', { hasText: 'Getting started' }).locator('.rf-mind-toggle').click();
    const shown = (text: string) => app.page.locator('.rf-mind-node', { hasText: text }).count();
    await expect.poll(() => shown('Open a')).toBe(0);
    await selectNode(app, 'Note');
    await app.page.keyboard.press('Control+k');
    await app.page.keyboard.press('1');
    await expect.poll(() => shown('Open a')).toBe(1);
    await expect.poll(() => shown('Rename, add')).toBe(0);
    expect(await app.page.evaluate(() => window.__quilloraApp!.store.getState().foldedKeys.size)).toBe(1);
    expect(await markdown(app)).toBe(starter);
    expect(await selectedTopic(app)).toBe('Note');
  });
});
