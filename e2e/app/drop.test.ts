// Files dragged from the desktop reach the page as paths; drags inside the
// page stay the page's own.
import { spawn } from 'node:child_process';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DRAG_SOURCE_TOOL, startApp, type Session } from './webdriver';
import { dragPointer, geometryOf, waitFor, windowsTitled, windowTitled } from './x11';

let app: Session;

beforeAll(async () => {
  app = await startApp({ testPage: true });
  // The page notes every drag event it gets from the host, and the DOM's own drop events.
  await app.executeAsync(
    `const done = arguments[0];
     window.__drags = [];
     for (const name of ['drag-enter', 'drag-over', 'drag-drop', 'drag-leave']) {
       window.__quilloraBridge.listen(name, (payload) => window.__drags.push(payload.paths ? { name, paths: payload.paths } : { name }));
     }
     document.addEventListener('dragover', (e) => e.preventDefault());
     document.addEventListener('drop', (e) => { e.preventDefault(); window.__drags.push({ name: 'dom-drop', text: e.dataTransfer.getData('text/plain') }); });
     window.__quilloraBridge.invoke('list_system_fonts', {}).then(() => done());`,
  );
});

afterAll(async () => {
  await app?.close();
});

type Drag = { name: string; paths?: string[]; text?: string };
const drags = () => app.executeAsync<Drag[]>(`arguments[0](window.__drags.splice(0));`);

describe('dropping files from the desktop', () => {
  it('gives the page the local paths of the drag, in order', async () => {
    const source = spawn(DRAG_SOURCE_TOOL, ['1400', '40', 'file:///tmp/x/a.md', 'https://example.com/x', 'file:///tmp/x/b%20c.png'], {
      stdio: 'ignore',
    });
    try {
      const from = geometryOf(await waitFor(() => windowsTitled('drag source')[0], 5000, 'the drag source'));
      const target = geometryOf(windowTitled('Quillora'));
      await dragPointer(
        { x: from.x + 40, y: from.y + 40 },
        { x: target.x + Math.round(target.width / 2), y: target.y + Math.round(target.height / 2) },
      );
      const seen = await waitFor(async () => {
        const list = await app.executeAsync<Drag[]>(`arguments[0](window.__drags.slice())`);
        return list.some((d) => d.name === 'drag-drop') ? list : null;
      }, 5000, 'the drop');
      const paths = ['/tmp/x/a.md', '/tmp/x/b c.png'];
      expect(seen[0]).toEqual({ name: 'drag-enter', paths });
      expect(seen.at(-1)).toEqual({ name: 'drag-drop', paths });
      expect(seen.filter((d) => d.name !== 'drag-over').map((d) => d.name)).toEqual(['drag-enter', 'drag-drop']);
      expect(seen.some((d) => d.name === 'dom-drop')).toBe(false);
      await drags();
    } finally {
      source.kill();
    }
  });
});

describe('a drag that passes over without dropping', () => {
  it('enters and leaves, and drops nothing', async () => {
    const source = spawn(DRAG_SOURCE_TOOL, ['1400', '40', 'file:///tmp/x/passing.md'], { stdio: 'ignore' });
    try {
      const from = geometryOf(await waitFor(() => windowsTitled('drag source')[0], 5000, 'the drag source'));
      const target = geometryOf(windowTitled('Quillora'));
      const start = { x: from.x + 40, y: from.y + 40 };
      await dragPointer(start, { x: target.x + 500, y: target.y + 300 }, start);
      const seen = await waitFor(async () => {
        const list = await app.executeAsync<Drag[]>(`arguments[0](window.__drags.slice())`);
        return list.some((d) => d.name === 'drag-leave') ? list : null;
      }, 5000, 'the leave');
      expect(seen.filter((d) => d.name !== 'drag-over')).toEqual([
        { name: 'drag-enter', paths: ['/tmp/x/passing.md'] },
        { name: 'drag-leave' },
      ]);
      await drags();
    } finally {
      source.kill();
    }
  });
});

describe('dragging inside the page', () => {
  it('stays the page\'s own drag and drop', async () => {
    await app.executeAsync(
      `const done = arguments[0];
       const item = document.createElement('div');
       item.draggable = true;
       item.textContent = 'drag me';
       item.style.cssText = 'position:fixed;left:40px;top:200px;width:120px;height:40px;background:#ccc;z-index:10';
       item.addEventListener('dragstart', (e) => e.dataTransfer.setData('text/plain', 'from the page'));
       document.body.appendChild(item);
       done();`,
    );
    const win = geometryOf(windowTitled('Quillora'));
    await dragPointer({ x: win.x + 80, y: win.y + 220 }, { x: win.x + 500, y: win.y + 400 });
    const seen = await waitFor(async () => {
      const list = await app.executeAsync<Drag[]>(`arguments[0](window.__drags.slice())`);
      return list.some((d) => d.name === 'dom-drop') ? list : null;
    }, 5000, 'the page\'s drop');
    expect(seen).toEqual([{ name: 'dom-drop', text: 'from the page' }]);
  });
});
