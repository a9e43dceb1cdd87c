// @vitest-environment jsdom
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useFreshStore } from '../../app/store/testStore';
import { StickersSection } from './StickersSection';

const { state, storage } = useFreshStore();
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
const q = <T extends Element = HTMLElement>(selector: string) => document.querySelector<T>(selector);
const message = () => q('.theme-import-error')?.textContent ?? null;
const cellNames = () => [...document.querySelectorAll<HTMLElement>('.sticker-cell')].map((cell) => cell.title);

const png = (name: string) => new File([new Uint8Array([0x89, 0x50, 0x4e, 0x47])], name, { type: 'image/png' });
const note = (name: string) => new File(['hello'], name, { type: 'text/plain' });

/** Chooses `files` in the hidden file input, as the file dialog does. */
async function choose(files: File[]): Promise<void> {
  const input = q<HTMLInputElement>('.sticker-toolbar input[type="file"]')!;
  Object.defineProperty(input, 'files', { value: files, configurable: true });
  await act(async () => {
    input.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

/**
 * Waits until `check` passes, letting React apply what the file reading set
 * off: each round of waiting is one act, whose updates React applies at its end.
 */
const settle = (check: () => void) =>
  vi.waitFor(
    async () => {
      await act(() => new Promise<void>((resolve) => setTimeout(resolve, 10)));
      check();
    },
    { timeout: 15_000, interval: 0 },
  );

const libraryOf = (count: number) =>
  Array.from({ length: count }, (_, i) => ({ id: `s${i}`, name: `old${i}`, dataUrl: `data:image/png;base64,${i}` }));

beforeEach(() => {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  act(() => root.render(createElement(StickersSection)));
});
afterEach(() => act(() => root.unmount()));

describe('the stickers section', () => {
  it('shows its rows and an empty library, and its controls write the settings', () => {
    const rows = [...document.querySelectorAll<HTMLElement>('.sticker-manager .setting-row')].map((row) => row.dataset.row);
    expect(rows).toEqual(['stk.enable', 'stk.density', 'stk.minSpace', 'stk.library']);
    expect(q('.sticker-empty')?.textContent).toBe('No stickers yet. Add a few PNG files to get started.');
    expect(q('[data-row="stk.library"] .setting-desc')?.textContent).toBe('0 of 60 stickers. PNG with transparency looks best.');
    act(() => q<HTMLButtonElement>('[data-row="stk.enable"] [role="switch"]')!.click());
    expect(state().stickersEnabled).toBe(true);
    expect(q('[data-row="stk.minSpace"] .setting-range-val')?.textContent).toBe('64px');
    const accept = q<HTMLInputElement>('.sticker-toolbar input')!;
    expect([accept.accept, accept.multiple]).toEqual(['image/png,image/*', true]);
  });

  it('adds the chosen pictures, and a press on × removes one', async () => {
    await choose([png('cat.png'), note('readme.txt'), png('dog.png')]);
    await settle(() => expect(cellNames()).toEqual(['cat', 'dog']));
    expect(message()).toBeNull();
    expect(JSON.parse(storage().getItem('quillora.stickers')!)).toHaveLength(2);
    expect(q('.sticker-cell img')?.getAttribute('src')).toMatch(/^data:image\/png;base64,/);
    act(() => q<HTMLButtonElement>('.sticker-cell[title="cat"] .sticker-del')!.click());
    expect(cellNames()).toEqual(['dog']);
  });

  it('with four free places, five pictures add the first four', async () => {
    act(() => {
      state().addStickers(libraryOf(56));
    });
    await choose(['1', '2', '3', '4', '5'].map((n) => png(`${n}.png`)));
    await settle(() => expect(state().stickers).toHaveLength(60));
    expect(state().stickers.slice(56).map((s) => s.name)).toEqual(['1', '2', '3', '4']);
  });

  it.each([
    ['no image among the files', 0, [note('a.txt')], 'No image files were selected.'],
    ['a full library', 60, [png('a.png')], 'The library is full (60). Remove some stickers first.'],
  ])('%s: a message, the library unchanged', async (_name, size, files, text) => {
    act(() => {
      state().addStickers(libraryOf(size));
    });
    const before = storage().getItem('quillora.stickers');
    await choose(files);
    await settle(() => expect(message()).toBe(text));
    expect(state().stickers).toHaveLength(size);
    expect(storage().getItem('quillora.stickers')).toBe(before);
  });

  it('a refused write: the quota message, the library unchanged, cleared by the add button', async () => {
    storage().refuseWrites = true;
    await choose([png('a.png')]);
    await settle(() => expect(message()).toBe('Couldn’t save — browser storage is full. Try removing some stickers or using smaller images.'));
    expect(state().stickers).toEqual([]);
    expect(storage().getItem('quillora.stickers')).toBeNull();
    expect(q('.sticker-empty')).not.toBeNull();
    act(() => q<HTMLButtonElement>('.sticker-toolbar button')!.click());
    expect(message()).toBeNull();
  });

  it('an unreadable file: the read error, nothing added', async () => {
    const failing = vi.spyOn(FileReader.prototype, 'readAsDataURL').mockImplementation(function (this: FileReader) {
      queueMicrotask(() => this.onerror?.(new ProgressEvent('error') as ProgressEvent<FileReader>));
    });
    await choose([png('a.png'), png('b.png')]);
    await settle(() => expect(message()).toBe('Could not read the image file.'));
    failing.mockRestore();
    expect(state().stickers).toEqual([]);
  });
});
