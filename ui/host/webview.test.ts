import { afterEach, describe, expect, it } from 'vitest';
import { openPath, openUrl } from './opener';
import { relaunch } from './process';
import { createStandIn } from './standin';
import { setTransport } from './transport';
import { createWebviewWindow, getAllWebviews, localFileUrl, onDragDrop, printWebview, type DragDropEvent } from './webview';

afterEach(() => setTransport(null));

describe('webview commands', () => {
  it('create windows, list them and print with the documented arguments', async () => {
    const host = createStandIn({
      'plugin:webview|create_webview_window': () => null,
      'plugin:webview|get_all_webviews': () => [{ label: 'main', windowLabel: 'main', url: 'quillora://localhost/index.html' }],
      'plugin:webview|print': () => null,
    });
    setTransport(host);

    await createWebviewWindow('win-0', { url: 'index.html?seed=1', title: 'Quillora', width: 1100, height: 750, center: true });
    expect(await getAllWebviews()).toEqual([{ label: 'main', windowLabel: 'main', url: 'quillora://localhost/index.html' }]);
    await printWebview();

    expect(host.calls).toEqual([
      {
        cmd: 'plugin:webview|create_webview_window',
        args: { label: 'win-0', options: { url: 'index.html?seed=1', title: 'Quillora', width: 1100, height: 750, center: true } },
      },
      { cmd: 'plugin:webview|get_all_webviews', args: {} },
      { cmd: 'plugin:webview|print', args: { label: undefined } },
    ]);
  });

  it('reject a duplicate label with the host text', async () => {
    setTransport(createStandIn({ 'plugin:webview|create_webview_window': () => { throw 'a window labelled win-0 already exists'; } }));
    await expect(createWebviewWindow('win-0', { url: 'index.html?seed=1' })).rejects.toBe('a window labelled win-0 already exists');
  });
});

describe('onDragDrop', () => {
  it('turns the host drag events into one stream with paths and positions', async () => {
    const host = createStandIn({});
    setTransport(host);
    const seen: DragDropEvent[] = [];
    const stop = await onDragDrop((e) => seen.push(e));

    host.emit('drag-enter', { paths: ['/a.md', '/b.png'], position: { x: 5, y: 6 } });
    host.emit('drag-over', { position: { x: 7, y: 8 } });
    host.emit('drag-drop', { paths: ['/a.md', '/b.png'], position: { x: 9, y: 10 } });
    host.emit('drag-leave', {});
    stop();
    host.emit('drag-drop', { paths: ['/late.md'], position: { x: 0, y: 0 } });

    expect(seen).toEqual([
      { type: 'enter', paths: ['/a.md', '/b.png'], position: { x: 5, y: 6 } },
      { type: 'over', paths: [], position: { x: 7, y: 8 } },
      { type: 'drop', paths: ['/a.md', '/b.png'], position: { x: 9, y: 10 } },
      { type: 'leave', paths: [], position: null },
    ]);
  });
});

describe('local files, opener and process', () => {
  it.each([
    ['/home/u/img.png', 'quillora-file://localhost/%2Fhome%2Fu%2Fimg.png'],
    ['/home/u/My Pics/a#1?.png', 'quillora-file://localhost/%2Fhome%2Fu%2FMy%20Pics%2Fa%231%3F.png'],
    ['/홈/사진.png', 'quillora-file://localhost/%2F%ED%99%88%2F%EC%82%AC%EC%A7%84.png'],
  ])('addresses %s', (path, url) => {
    expect(localFileUrl(path)).toBe(url);
  });

  it('hand addresses, paths and restarts to the host', async () => {
    const host = createStandIn({ 'plugin:opener|open_url': () => null, 'plugin:opener|open_path': () => null, 'plugin:process|restart': () => null });
    setTransport(host);
    await openUrl('https://example.com');
    await openPath('/home/u/a.pdf');
    await relaunch();
    expect(host.calls).toEqual([
      { cmd: 'plugin:opener|open_url', args: { url: 'https://example.com' } },
      { cmd: 'plugin:opener|open_path', args: { path: '/home/u/a.pdf' } },
      { cmd: 'plugin:process|restart', args: {} },
    ]);
  });
});
