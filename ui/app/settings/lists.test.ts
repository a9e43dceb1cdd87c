import { describe, expect, it } from 'vitest';
import {
  clearRecentFiles,
  readRecentFiles,
  readStickers,
  writeRecentFiles,
  writeStickers,
  type StickerRecord,
} from './lists';
import { storeSettings, useMemoryStorage } from './testStorage';

const storage = useMemoryStorage();

const sticker = (n: number): StickerRecord => ({ id: `s${n}`, name: `sticker ${n}.png`, dataUrl: `data:image/png;base64,${n}` });
const paths = (count: number) => Array.from({ length: count }, (_, i) => `/notes/${i}.md`);

describe('recent files', () => {
  it.each<[string, string | null, string[]]>([
    ['absent', null, []],
    ['twelve paths and a number', JSON.stringify([...paths(5), 7, ...paths(12).slice(5)]), paths(10)],
    ['the JSON value null', 'null', []],
    ['an object', '{"0":"/a.md"}', []],
    ['text that is not JSON', '[/a.md', []],
    ['an empty text', '', []],
  ])('stored as %s reads as expected', (_, stored, expected) => {
    storeSettings(storage(), { recentFiles: stored });
    expect(readRecentFiles()).toEqual(expected);
  });

  it('are written whole and cleared by removing the key', () => {
    writeRecentFiles(['/b.md', '/a.md']);
    expect(storage().getItem('quillora.recentFiles')).toBe('["/b.md","/a.md"]');
    clearRecentFiles();
    expect(storage().snapshot()).toEqual({});
  });
});

describe('stickers', () => {
  it.each<[string, unknown, StickerRecord[]]>([
    ['seventy valid records', Array.from({ length: 70 }, (_, i) => sticker(i)), Array.from({ length: 60 }, (_, i) => sticker(i))],
    [
      'records missing or mistyping a field',
      [sticker(1), { id: 's2', name: 'x' }, { ...sticker(3), dataUrl: 3 }, null, 'text', sticker(4)],
      [sticker(1), sticker(4)],
    ],
    ['records with extra fields', [{ ...sticker(1), extra: true }], [sticker(1)]],
    ['an object', { stickers: [sticker(1)] }, []],
  ])('%s', (_, stored, expected) => {
    storeSettings(storage(), { stickers: JSON.stringify(stored) });
    expect(readStickers()).toEqual(expected);
  });

  it('read an unparsable stored text as an empty library', () => {
    storeSettings(storage(), { stickers: '[{"id":' });
    expect(readStickers()).toEqual([]);
  });

  it('are written whole, and a full storage reaches the caller', () => {
    writeStickers([sticker(1)]);
    expect(JSON.parse(storage().getItem('quillora.stickers') ?? '')).toEqual([sticker(1)]);
    storage().refuseWrites = true;
    expect(() => writeStickers([sticker(1), sticker(2)])).toThrow(DOMException);
    expect(readStickers()).toEqual([sticker(1)]);
  });

  it('give the list last read or written again while the stored text is unchanged, and follow a new text', () => {
    const written = [sticker(1)];
    writeStickers(written);
    expect(readStickers()).toBe(written);
    storage().setItem('quillora.stickers', JSON.stringify([sticker(2)]));
    const read = readStickers();
    expect(read).toEqual([sticker(2)]);
    expect(readStickers()).toBe(read);
    storage().removeItem('quillora.stickers');
    expect(readStickers()).toEqual([]);
    storage().setItem('quillora.stickers', JSON.stringify([sticker(2)]));
    expect(readStickers()).toEqual([sticker(2)]);
  });
});
