import { describe, expect, it } from 'vitest';
import { newStickerId, stickerName, stickerRecordsFromFiles, type ChosenFile } from './stickerFiles';

const png = (name: string): ChosenFile => ({ name, type: 'image/png' });
const text = (name: string): ChosenFile => ({ name, type: 'text/plain' });
const readName = (file: ChosenFile) => Promise.resolve(`data:${file.type};base64,${file.name}`);

describe('stickerRecordsFromFiles', () => {
  it.each([
    ['two pictures, an empty library', [png('a.png'), png('b.png')], 0, ['a', 'b']],
    ['five pictures, four free places', [png('1.png'), png('2.png'), png('3.png'), png('4.png'), png('5.png')], 56, ['1', '2', '3', '4']],
    ['a non-image among the four that fit', [png('1.png'), text('2.txt'), png('3.png'), png('4.png'), png('5.png')], 56, ['1', '3', '4']],
    ['one free place', [png('1.png'), png('2.png')], 59, ['1']],
  ])('%s', async (_name, files, size, names) => {
    const result = await stickerRecordsFromFiles(files, size, readName);
    expect('records' in result && result.records.map((r) => r.name)).toEqual(names);
  });

  it.each([
    ['a full library', [png('a.png')], 60, 'stk.full'],
    ['no image among the files', [text('a.txt'), { name: 'b', type: '' }], 0, 'stk.notImage'],
    ['only a non-image in the free place', [text('a.txt'), png('b.png')], 59, 'stk.notImage'],
  ])('%s: %s', async (_name, files, size, key) => {
    expect(await stickerRecordsFromFiles(files, size, readName)).toEqual({ messageKey: key });
  });

  it('gives no record when one file cannot be read', async () => {
    const read = (file: ChosenFile) => (file.name === 'bad.png' ? Promise.reject(new Error('gone')) : readName(file));
    expect(await stickerRecordsFromFiles([png('a.png'), png('bad.png'), png('c.png')], 0, read)).toEqual({ messageKey: 'stk.readError' });
  });

  it('keeps each image as the reader gave it, with a new id', async () => {
    const result = await stickerRecordsFromFiles([png('cat.png'), png('dog.png')], 0, readName);
    if (!('records' in result)) throw new Error('no records');
    expect(result.records.map((r) => r.dataUrl)).toEqual(['data:image/png;base64,cat.png', 'data:image/png;base64,dog.png']);
    expect(result.records[0]!.id).not.toBe(result.records[1]!.id);
  });
});

describe('sticker names and ids', () => {
  it.each([
    ['cat.png', 'cat'],
    ['my.cat.png', 'my.cat'],
    ['plain', 'plain'],
  ])('%j is named %j', (file, name) => {
    expect(stickerName(file)).toBe(name);
  });

  it('counts on within one millisecond', () => {
    const a = newStickerId(1_700_000_000_000);
    const b = newStickerId(1_700_000_000_000);
    expect(a).toMatch(/^s[0-9a-z]+$/);
    expect(a.startsWith(`s${(1_700_000_000_000).toString(36)}`)).toBe(true);
    expect(b).not.toBe(a);
  });
});
