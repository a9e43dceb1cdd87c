// Turning chosen image files into sticker records for the library, with the
// message that tells the user why nothing (or less) was added.
import { maxStickers, type StickerRecord } from '../../app/settings';

/** What a chosen file offers: its name and type; its contents come through the reader. */
export interface ChosenFile {
  readonly name: string;
  readonly type: string;
}

/** The outcome: records to add, or the text key of the message instead. */
export type StickerFileResult = { readonly records: StickerRecord[] } | { readonly messageKey: string };

// Window-wide, never reset: two stickers added in one millisecond still differ.
let nextSerial = 0;

/** A new sticker id: "s", the time in base 36, then the window's running counter in base 36. */
export function newStickerId(now: number = Date.now()): string {
  return `s${now.toString(36)}${(nextSerial++).toString(36)}`;
}

/** The file name without its last extension. */
export function stickerName(fileName: string): string {
  return fileName.replace(/\.[^.]*$/, '');
}

/**
 * Reads the image files among the first that fit in the library, one after
 * another. A library with `librarySize` stickers that is full, no image among
 * them, or a file that cannot be read gives a message and no record.
 */
export async function stickerRecordsFromFiles<F extends ChosenFile>(
  files: readonly F[],
  librarySize: number,
  readDataUrl: (file: F) => Promise<string>,
): Promise<StickerFileResult> {
  const free = maxStickers - librarySize;
  if (free <= 0) return { messageKey: 'stk.full' };
  const records: StickerRecord[] = [];
  for (const file of files.slice(0, free)) {
    if (!file.type.startsWith('image/')) continue;
    let dataUrl: string;
    try {
      dataUrl = await readDataUrl(file);
    } catch {
      return { messageKey: 'stk.readError' };
    }
    records.push({ id: newStickerId(), name: stickerName(file.name), dataUrl });
  }
  return records.length === 0 ? { messageKey: 'stk.notImage' } : { records };
}

/** A file's contents as a data URL, as the browser's file reader gives it. */
export function readFileAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === 'string' ? resolve(reader.result) : reject(new Error('no data URL')));
    reader.onerror = () => reject(reader.error ?? new Error('unreadable file'));
    reader.readAsDataURL(file);
  });
}
