import { readStored, removeStored, writeStored } from './storage';

/** A sticker of the library: its image as a data URL. */
export interface StickerRecord {
  id: string;
  name: string;
  dataUrl: string;
}

/** The most stickers the library keeps. */
export const maxStickers = 60;

/** The most paths the recent-files list keeps. */
export const maxRecentFiles = 10;

/** The elements of a stored JSON array; absent, unparsable or non-array text gives none. */
function readJsonArray(text: string | null): unknown[] {
  try {
    const value: unknown = JSON.parse(text ?? '[]');
    return Array.isArray(value) ? value : [];
  } catch {
    return [];
  }
}

/** True for an object whose `id`, `name` and `dataUrl` are texts. */
export function isStickerRecord(value: unknown): value is StickerRecord {
  if (typeof value !== 'object' || value === null) return false;
  const { id, name, dataUrl } = value as Record<string, unknown>;
  return typeof id === 'string' && typeof name === 'string' && typeof dataUrl === 'string';
}

// The library as last read or written, with its stored text. The library can
// hold megabytes of images and every settings reload reads it: while the text
// is unchanged the same list is given back, unparsed.
let lastStickers: { text: string; stickers: StickerRecord[] } | null = null;

/** The sticker library: the valid records, at most the first 60. */
export function readStickers(): StickerRecord[] {
  const text = readStored('stickers');
  if (text !== null && lastStickers?.text === text) return lastStickers.stickers;
  const stickers = readJsonArray(text)
    .filter(isStickerRecord)
    .slice(0, maxStickers)
    .map(({ id, name, dataUrl }) => ({ id, name, dataUrl }));
  lastStickers = text === null ? null : { text, stickers };
  return stickers;
}

/** Stores the whole sticker library; a full storage throws. */
export function writeStickers(stickers: readonly StickerRecord[]): void {
  const text = JSON.stringify(stickers);
  writeStored('stickers', text);
  lastStickers = { text, stickers: stickers as StickerRecord[] };
}

/** The recent files, most recent first: the texts of the stored list, at most the first 10. */
export function readRecentFiles(): string[] {
  return readJsonArray(readStored('recentFiles'))
    .filter((path): path is string => typeof path === 'string')
    .slice(0, maxRecentFiles);
}

/** Stores the whole recent-files list. */
export function writeRecentFiles(paths: readonly string[]): void {
  writeStored('recentFiles', JSON.stringify(paths));
}

/** Forgets the recent files by removing their key. */
export function clearRecentFiles(): void {
  removeStored('recentFiles');
}
