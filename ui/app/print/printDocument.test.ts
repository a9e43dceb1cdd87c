// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { registerPendingFlush } from '../pendingFlush';
import { useFreshStore } from '../store/testStore';
import { printDocument, printTitle } from './printDocument';

const webview = vi.hoisted(() => ({ printWebview: vi.fn(async () => {}) }));
const mapExport = vi.hoisted(() => ({ exportMindmapImage: vi.fn(async (): Promise<Blob | null> => null) }));
const article = vi.hoisted(() => ({ documentPrintArticle: vi.fn(async (markdown: string) => Object.assign(document.createElement('article'), { textContent: markdown })) }));
vi.mock('../../host/webview', () => webview);
vi.mock('../../mindmap/export', () => mapExport);
vi.mock('./printArticle', () => article);

const { state } = useFreshStore(() => ({ startWithExample: 'false' }));
const printing = () => document.documentElement.classList.contains('printing');

afterEach(() => vi.clearAllMocks());

describe('printDocument', () => {
  it('prints the flushed text under its heading, drops a request meanwhile and restores the page at "afterprint"', async () => {
    document.title = 'Window';
    const stop = registerPendingFlush(() => state().setMarkdown('# Held Back\n\ntyped'));
    const first = printDocument();
    await vi.waitFor(() => expect(webview.printWebview).toHaveBeenCalledTimes(1), { timeout: 15_000 });
    stop();
    expect(article.documentPrintArticle).toHaveBeenCalledWith('# Held Back\n\ntyped');
    expect([printing(), document.title]).toEqual([true, 'Held Back']);
    expect(document.getElementById('print-root')!.textContent).toBe('# Held Back\n\ntyped');

    await printDocument();
    expect(webview.printWebview).toHaveBeenCalledTimes(1);

    window.dispatchEvent(new Event('afterprint'));
    await first;
    expect([printing(), document.title]).toEqual([false, 'Window']);
    // What was printed leaves the page with the print.
    expect(document.getElementById('print-root')!.childNodes).toHaveLength(0);
  });

  it('with the map alone and no image of it, prints nothing and restores the page', async () => {
    document.title = 'Window';
    state().setMarkdown('# Map');
    state().setMode('mindmap');
    await printDocument();
    expect(mapExport.exportMindmapImage).toHaveBeenCalledWith('svg');
    expect(webview.printWebview).not.toHaveBeenCalled();
    expect([printing(), document.title]).toEqual([false, 'Window']);
    // Nothing is left in progress: the next request runs.
    await printDocument();
    expect(mapExport.exportMindmapImage).toHaveBeenCalledTimes(2);
  });

  it("uses the page's print when the host's fails", async () => {
    webview.printWebview.mockRejectedValueOnce(new Error('no print'));
    const pagePrint = vi.spyOn(window, 'print').mockImplementation(() => window.dispatchEvent(new Event('afterprint')));
    await printDocument();
    expect(pagePrint).toHaveBeenCalledTimes(1);
    expect(printing()).toBe(false);
  });
});

describe('printTitle', () => {
  it.each([
    ['# Trip *plan*\n', '/d/x.md', 'Trip plan'],
    ['no heading', '/d/Notes.MARKDOWN', 'Notes'],
    ['no heading', 'C:\\d\\list.txt', 'list'],
    ['no heading', null, null],
  ])('%j at %j is titled %j', (markdown, path, title) => {
    expect(printTitle(markdown, path)).toBe(title);
  });
});
