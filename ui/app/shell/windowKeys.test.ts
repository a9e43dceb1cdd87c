import { afterEach, describe, expect, it, vi } from 'vitest';
import { findStore } from '../../editor/findStore';
import { useMemoryHost } from '../files/testHost';
import { registerPendingFlush } from '../pendingFlush';
import { useFreshStore } from '../store/testStore';
import { serveWindows } from '../windows/testWindows';
import { handleWindowKey, type KeyPress } from './windowKeys';

const print = vi.hoisted(() => ({ printDocument: vi.fn(async () => {}) }));
vi.mock('../print/printDocument', () => print);

const { state } = useFreshStore(() => ({ startWithExample: 'false', windowMode: 'tab' }));
const host = useMemoryHost();
const stops: Array<() => void> = [];
afterEach(() => stops.splice(0).forEach((stop) => stop()));

/** An element as the handler sees it: a tag, an editable flag, and whether it lies inside the map. */
function element(tagName: string, options: { editable?: boolean; inMap?: boolean } = {}): EventTarget {
  return {
    tagName,
    getAttribute: (name: string) => (name === 'contenteditable' && options.editable ? 'true' : null),
    closest: (selector: string) => (selector === '.mindmap-host' && options.inMap ? {} : null),
  } as unknown as EventTarget;
}

function press(key: string, mods: Partial<KeyPress> = {}): { prevented: boolean } {
  const result = { prevented: false };
  handleWindowKey({
    key,
    ctrlKey: false,
    metaKey: false,
    shiftKey: false,
    altKey: false,
    target: element('DIV'),
    preventDefault: () => {
      result.prevented = true;
    },
    ...mods,
  });
  return result;
}

describe('window keys', () => {
  it.each([
    ['Alt+Q toggles the view', 'q', { altKey: true }, () => state().mode, 'mindmap'],
    ['Alt+S toggles split view', 'S', { altKey: true }, () => state().splitView, true],
    ['Ctrl+Shift+F toggles focus mode', 'F', { ctrlKey: true, shiftKey: true }, () => state().focusMode, true],
    ['Cmd+Shift+T toggles typewriter mode', 't', { metaKey: true, shiftKey: true }, () => state().typewriterMode, true],
  ])('%s', (_, key, mods, read, expected) => {
    expect(press(key, mods).prevented).toBe(true);
    expect(read()).toBe(expected);
  });

  it.each([
    ['a plain letter', 's', {}],
    ['Ctrl with another key', 'k', { ctrlKey: true }],
  ])('%s is left to the webview', (_, key, mods) => {
    expect(press(key, mods).prevented).toBe(false);
  });

  it.each([
    ['Ctrl+F', 'f', 'find'],
    ['Ctrl+H', 'h', 'replace'],
  ] as const)('%s opens the find panel in %s mode, except with the map alone', (_, key, mode) => {
    findStore.setState({ open: false, mode: mode === 'find' ? 'replace' : 'find' });
    state().setMode('mindmap');
    expect(press(key, { ctrlKey: true }).prevented).toBe(false);
    expect(findStore.getState().open).toBe(false);
    state().setMode('editor');
    const nonce = findStore.getState().focusNonce;
    expect(press(key, { ctrlKey: true }).prevented).toBe(true);
    expect(findStore.getState()).toMatchObject({ open: true, mode, focusNonce: nonce + 1 });
  });

  it.each([
    ['Ctrl+P', { ctrlKey: true }],
    ['Cmd+P', { metaKey: true }],
  ])('%s prints', (_, mods) => {
    print.printDocument.mockClear();
    expect(press('p', mods).prevented).toBe(true);
    expect(print.printDocument).toHaveBeenCalledTimes(1);
  });

  it('Ctrl+S saves, Ctrl+Shift+S saves as', async () => {
    host().put('/d/a.md', 'a');
    state().openInTab('/d/a.md', 'a');
    state().setMarkdown('b');
    expect(press('s', { ctrlKey: true }).prevented).toBe(true);
    await vi.waitFor(() => expect(host().text('/d/a.md')).toBe('b'));
    press('S', { ctrlKey: true, shiftKey: true });
    await vi.waitFor(() => expect(host().standIn.calls.some((c) => c.cmd === 'plugin:dialog|save')).toBe(true));
  });

  it('Ctrl+Shift+N opens a new window without a file, Ctrl+N a new document', async () => {
    const windows = serveWindows(host().standIn);
    expect(press('N', { ctrlKey: true, shiftKey: true }).prevented).toBe(true);
    await vi.waitFor(() => expect(windows.created).toEqual([{ label: 'win-0', options: expect.objectContaining({ url: 'index.html?seed=1' }) }]));
    expect(press('n', { ctrlKey: true }).prevented).toBe(true);
    await vi.waitFor(() => expect(state().tabs).toHaveLength(2));
    expect(windows.created).toHaveLength(1);
  });

  it('Ctrl+Tab cycles the tabs in tab mode, wrapping; with one tab it does nothing', async () => {
    expect(press('Tab', { ctrlKey: true }).prevented).toBe(false);
    state().newDoc();
    state().newDoc();
    press('Tab', { ctrlKey: true });
    await vi.waitFor(() => expect(state().activeTabId).toBe('tab-1'));
    press('Tab', { ctrlKey: true, shiftKey: true });
    await vi.waitFor(() => expect(state().activeTabId).toBe('tab-3'));
  });

  describe('undo and redo of the map', () => {
    it.each([
      ['in the editor view', element('DIV'), 'editor', false],
      ['from an input', element('INPUT', { inMap: true }), 'mindmap', false],
      ['from an editable element', element('DIV', { editable: true, inMap: true }), 'mindmap', false],
      ['with the map alone', element('DIV'), 'mindmap', true],
      ['from inside the map of the split view', element('DIV', { inMap: true }), 'editor', true],
    ] as const)('%s: acts %s', (_, target, mode, acts) => {
      state().setMarkdown('one');
      state().setMode(mode);
      expect(press('z', { ctrlKey: true, target }).prevented).toBe(acts);
      expect(state().markdown).toBe(acts ? '' : 'one');
    });

    it('flushes pending edits first, and redoes with Shift or "y"', () => {
      state().setMode('mindmap');
      stops.push(registerPendingFlush(() => state().setMarkdown('pending')));
      press('z', { ctrlKey: true });
      expect(state().markdown).toBe('');
      stops.splice(0).forEach((stop) => stop());
      press('Z', { ctrlKey: true, shiftKey: true });
      expect(state().markdown).toBe('pending');
      press('z', { ctrlKey: true });
      press('y', { ctrlKey: true });
      expect(state().markdown).toBe('pending');
    });
  });
});
