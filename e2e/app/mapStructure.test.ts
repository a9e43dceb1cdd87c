// Map edits in the real program that the text cannot hold where the map put
// them: after the edit the map shows what the file on disk says.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startApp, type Session } from './webdriver';
import { geometryOf, waitFor, windowTitled } from './x11';

const ENGINE_CLI = path.resolve('build/native/engine/quillora-engine');
const FRONTMATTER = '---\nmindmap-plugin: basic\n---\n\n';

let work: string;

beforeAll(() => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-map-structure-'));
});

afterAll(() => rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));

/** Runs `body` (a function of nothing) in the main window and gives its result. */
function inPage<T>(app: Session, body: string): Promise<T> {
  return app.executeAsync<T>(
    `const done = arguments[0];
     Promise.resolve((${body})()).then(done, (e) => done('failed: ' + e));`,
  );
}

/** Each shown node's parent, by topic ("" for the root), as the map's edges draw them. */
const shownParents = (app: Session) =>
  inPage<Record<string, string>>(
    app,
    `() => {
       const topic = (id) => {
         const node = document.querySelector('.mindmap-host .react-flow__node[data-id="' + CSS.escape(id) + '"] .rf-mind-node');
         return node ? node.textContent.replace(/[+\\u2212]$/, '') : '?';
       };
       const parents = {};
       for (const node of document.querySelectorAll('.mindmap-host .react-flow__node[data-id]')) parents[topic(node.dataset.id)] = '';
       for (const edge of document.querySelectorAll('.mindmap-host .react-flow__edge[data-id]')) {
         const [source, target] = edge.dataset.id.split('->');
         parents[topic(target)] = topic(source);
       }
       return parents;
     }`,
  );

/** Each node's parent, by topic, in the tree the engine reads from the body of `file`. */
function fileParents(file: string): Record<string, string> {
  const body = readFileSync(file, 'utf8').slice(FRONTMATTER.length);
  const bodyFile = path.join(work, 'body.md');
  writeFileSync(bodyFile, body);
  const parents: Record<string, string> = {};
  const stack: string[] = [];
  for (const line of execFileSync(ENGINE_CLI, ['tree', bodyFile], { encoding: 'utf8' }).split('\n')) {
    const m = /^( *)\w+:\d+(?: \[\w+\])?(?: @\d+)? ("(?:[^"\\]|\\.)*")/.exec(line);
    if (!m) continue;
    const depth = m[1]!.length / 2;
    const topic = JSON.parse(m[2]!) as string;
    stack.length = depth;
    parents[topic] = depth === 0 ? '' : stack[depth - 1]!;
    stack.push(topic);
  }
  return parents;
}

/** The centre of a node's box in the page, and the page's offset in its window. */
async function screenBoxOf(app: Session, window: string, text: string) {
  const box = await inPage<{ x: number; y: number; height: number; innerHeight: number }>(
    app,
    `() => {
       const node = Array.from(document.querySelectorAll('.mindmap-host .rf-mind-node')).find((n) => n.textContent.startsWith(${JSON.stringify(text)}));
       const r = node.getBoundingClientRect();
       return { x: r.x + r.width / 2, y: r.y + r.height / 2, height: r.height, innerHeight };
     }`,
  );
  const frame = geometryOf(window);
  return { x: frame.x + box.x, y: frame.y + (frame.height - box.innerHeight) + box.y, height: box.height };
}

/** Drags a node with the mouse from one screen point to another, and lets go once `target` (the drop zone) shows. */
async function dragNode(app: Session, from: { x: number; y: number }, to: { x: number; y: number }, target: string): Promise<void> {
  const pause = () => new Promise((r) => setTimeout(r, 60));
  const move = (x: number, y: number) => execFileSync('xdotool', ['mousemove', String(Math.round(x)), String(Math.round(y))], { stdio: 'ignore' });
  move(from.x, from.y);
  await pause();
  execFileSync('xdotool', ['mousedown', '1'], { stdio: 'ignore' });
  try {
    for (let i = 1; i <= 20; i++) {
      move(from.x + ((to.x - from.x) * i) / 20, from.y + ((to.y - from.y) * i) / 20);
      await pause();
    }
    await waitFor(() => inPage<boolean>(app, `() => document.querySelector(${JSON.stringify(target)}) !== null`), 5000, 'the drop zone');
  } finally {
    execFileSync('xdotool', ['mouseup', '1'], { stdio: 'ignore' });
  }
}

/** Opens `name` holding `body` as a map and waits until its `count` nodes are placed. */
async function openMap(name: string, body: string, count: number): Promise<{ app: Session; file: string; window: string }> {
  const file = path.join(work, name);
  writeFileSync(file, FRONTMATTER + body);
  const app = await startApp({ args: [file] });
  await waitFor(
    async () => {
      const parents = await shownParents(app);
      const placed = await inPage<boolean>(app, `() => (document.querySelector('.mindmap-host .react-flow__viewport')?.style.transform ?? '') !== ''`);
      return placed && Object.keys(parents).length === count ? parents : null;
    },
    15_000,
    `the map of ${name}`,
  );
  const window = windowTitled(`${name} - Quillora`);
  execFileSync('xdotool', ['windowfocus', '--sync', window], { stdio: 'ignore' });
  // The map may fit itself again once its nodes are measured: the nodes must have stopped moving.
  const places = () => inPage<string>(app, `() => Array.from(document.querySelectorAll('.mindmap-host .rf-mind-node')).map((n) => JSON.stringify(n.getBoundingClientRect())).join()`);
  let before = '';
  await waitFor(
    async () => {
      const now = await places();
      const still = now === before;
      before = now;
      if (!still) await new Promise((r) => setTimeout(r, 250));
      return still;
    },
    10_000,
    'the nodes at rest',
  );
  return { app, file, window };
}

/** Waits until the file has changed and the map shows the structure the file holds. */
async function expectOneStructure(app: Session, file: string, written: string): Promise<void> {
  await waitFor(() => readFileSync(file, 'utf8') !== written, 15_000, 'the edit on disk');
  let last: [Record<string, string>, Record<string, string>] | null = null;
  await waitFor(
    async () => {
      last = [await shownParents(app), fileParents(file)];
      const same = (a: Record<string, string>, b: Record<string, string>) => Object.keys(a).length === Object.keys(b).length && Object.keys(a).every((k) => a[k] === b[k]);
      return same(last[0], last[1]) ? true : null;
    },
    15_000,
    'the map showing the structure of the file',
  ).catch(() => expect(last?.[0]).toEqual(last?.[1]));
}

/** Each test starts the program, waits for its map to settle and for the auto-save. */
const PROGRAM_TEST_TIMEOUT = 150_000;

it('a heading dropped below a list item shows where the file puts it, with the item that follows it', async () => {
  const body = '# R\n\n## A\n\n- a1\n- a2\n\n## B\n\ntext b\n\n- b1\n';
  const { app, file, window } = await openMap('Drop.md', body, 6);
  try {
    const from = await screenBoxOf(app, window, 'B');
    const onto = await screenBoxOf(app, window, 'a1');
    // The dragged centre in the lowest part of a1: a drop after it.
    await dragNode(app, from, { x: onto.x, y: onto.y + onto.height * 0.3 }, '.rf-mind-node.drop-target.drop-after');
    await expectOneStructure(app, file, FRONTMATTER + body);
    expect(fileParents(file)).toMatchObject({ a1: 'A', B: 'A', a2: 'B' });
  } finally {
    await app.close();
  }
}, PROGRAM_TEST_TIMEOUT);

it('Alt+Down on a list item before a section shows it inside that section, as the file does', async () => {
  const body = '# R\n\n- x\n\n## A\n\n- a1\n';
  const { app, file, window } = await openMap('Reorder.md', body, 4);
  try {
    const point = await screenBoxOf(app, window, 'x');
    execFileSync('xdotool', ['mousemove', '--sync', String(Math.round(point.x)), String(Math.round(point.y)), 'click', '1'], { stdio: 'ignore' });
    await waitFor(
      () => inPage<boolean>(app, `() => document.querySelector('.mindmap-host .react-flow__node.selected')?.textContent.startsWith('x') ?? false`),
      5000,
      'x selected',
    );
    execFileSync('xdotool', ['key', '--clearmodifiers', 'alt+Down'], { stdio: 'ignore' });
    await expectOneStructure(app, file, FRONTMATTER + body);
    expect(fileParents(file)).toMatchObject({ x: 'A', A: 'R' });
  } finally {
    await app.close();
  }
}, PROGRAM_TEST_TIMEOUT);
