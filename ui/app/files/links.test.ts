import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useFreshStore } from '../store/testStore';
import { openLink, resolveLocalLinkPath } from './links';
import { openFile } from './open';
import { useMemoryHost } from './testHost';

let windowMode = 'single';
const { state } = useFreshStore(() => ({ startWithExample: 'false', windowMode }));
const host = useMemoryHost();

/** Serves extra commands on the memory host; any other command answers as before. */
function serve(handlers: Record<string, (args: Record<string, unknown>) => unknown>): void {
  const standIn = host().standIn;
  const invoke = standIn.invoke.bind(standIn);
  standIn.invoke = async (cmd, args) => {
    if (!handlers[cmd]) return invoke(cmd, args);
    standIn.calls.push({ cmd, args });
    return { ok: true, value: handlers[cmd](args) };
  };
}

const called = (cmd: string) => host().standIn.calls.filter((c) => c.cmd === cmd).map((c) => c.args);

let browserOpen: ReturnType<typeof vi.fn>;
beforeEach(() => {
  browserOpen = vi.fn();
  vi.stubGlobal('window', { open: browserOpen });
});
afterEach(() => {
  vi.unstubAllGlobals();
  windowMode = 'single';
});

async function inSavedDocument(mode = 'single'): Promise<void> {
  windowMode = mode;
  state().setWindowMode(mode as 'single');
  host().put('/d/a.md', 'a');
  await openFile('/d/a.md');
}

describe('resolveLocalLinkPath', () => {
  it('reads relative targets against the active document, and not at all in an untitled one', async () => {
    expect(resolveLocalLinkPath('b.md')).toBeNull();
    await inSavedDocument();
    expect(resolveLocalLinkPath('sub/b%20c.md#part')).toBe('/d/sub/b c.md');
    expect(resolveLocalLinkPath('https://x.y/b.md')).toBeNull();
  });
});

describe('openLink', () => {
  it('hands an address to the system unchanged, and to a browser window when the system refuses', async () => {
    serve({ 'plugin:opener|open_url': () => null });
    await openLink('https://x.y/a%20b');
    expect(called('plugin:opener|open_url')).toEqual([{ url: 'https://x.y/a%20b' }]);
    expect(browserOpen).not.toHaveBeenCalled();

    host().standIn.invoke = async () => ({ ok: false, error: 'not allowed' });
    await openLink('gopher://x');
    expect(browserOpen).toHaveBeenCalledWith('gopher://x', '_blank', 'noopener');
  });

  it.each([
    ['single', { filePath: '/d/notes/b.md', markdown: 'b' }],
    ['tab', { filePath: '/d/notes/b.md', markdown: 'b', tabs: [{ filePath: '/d/a.md' }, { filePath: '/d/notes/b.md' }] }],
  ])('opens a Markdown link as a document in window mode %s', async (mode, expected) => {
    await inSavedDocument(mode);
    host().put('/d/notes/b.md', 'b');
    await openLink('notes/b.md');
    expect(state()).toMatchObject(expected);
  });

  it('gives other files, and Markdown files that cannot be read, to their own program', async () => {
    await inSavedDocument();
    serve({ 'plugin:opener|open_path': () => null });
    await openLink('pic.png');
    await openLink('gone.md');
    expect(called('plugin:opener|open_path')).toEqual([{ path: '/d/pic.png' }, { path: '/d/gone.md' }]);
    expect(state().filePath).toBe('/d/a.md');
  });

  it('in window mode opens an existing Markdown file in a new window, and a missing one in its own program', async () => {
    await inSavedDocument('window');
    host().put('/d/b c.md', 'b');
    serve({ 'plugin:window|get_all_windows': () => ['main'], 'plugin:webview|create_webview_window': () => null, 'plugin:opener|open_path': () => null });
    await openLink('b%20c.md');
    await openLink('gone.md');
    expect(called('plugin:webview|create_webview_window')).toMatchObject([{ label: 'win-0', options: { url: 'index.html?seed=1&open=%2Fd%2Fb+c.md' } }]);
    expect(called('plugin:opener|open_path')).toEqual([{ path: '/d/gone.md' }]);
    expect(state().filePath).toBe('/d/a.md');
  });

  it('writes a failure of the system program to the console', async () => {
    await inSavedDocument();
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await openLink('pic.png');
    expect(error).toHaveBeenCalledWith('failed to open link', '/d/pic.png', expect.anything());
    error.mockRestore();
  });
});
