import { afterEach, describe, expect, it } from 'vitest';
import { base64ToBytes, bytesToBase64, exists, mkdir, readFile, readTextFile, rename, writeFile, writeTextFile } from './fs';
import { createStandIn } from './standin';
import { setTransport } from './transport';

afterEach(() => setTransport(null));

describe('base64 for bytes', () => {
  it.each([
    ['empty', [], ''],
    ['one byte', [0x66], 'Zg=='],
    ['every edge byte', [0, 1, 0x7f, 0x80, 0xfe, 0xff], 'AAF/gP7/'],
  ])('encodes %s', (_name, bytes, text) => {
    expect(bytesToBase64(new Uint8Array(bytes))).toBe(text);
    expect([...base64ToBytes(text)]).toEqual(bytes);
  });

  it('round-trips a buffer larger than one encoding chunk', () => {
    const big = new Uint8Array(70_000).map((_, i) => (i * 7) % 256);
    const back = base64ToBytes(bytesToBase64(big));
    expect(back.length).toBe(big.length);
    expect(back.every((b, i) => b === big[i])).toBe(true);
  });
});

describe('file commands', () => {
  it('send the host the documented arguments and pass its answers back', async () => {
    const host = createStandIn({
      'plugin:fs|read_file': () => 'AAF/',
      'plugin:fs|read_text_file': () => '# Title',
      'plugin:fs|write_file': () => null,
      'plugin:fs|write_text_file': () => null,
      'plugin:fs|exists': () => true,
      'plugin:fs|rename': () => null,
      'plugin:fs|mkdir': () => null,
    });
    setTransport(host);

    expect([...(await readFile('/a.png'))]).toEqual([0, 1, 0x7f]);
    expect(await readTextFile('/a.md')).toBe('# Title');
    await writeFile('/b.png', new Uint8Array([0xff]));
    await writeTextFile('/b.md', 'text');
    expect(await exists('/c')).toBe(true);
    await rename('/a.md', '/b.md', { noReplace: true });
    await mkdir('/d/e', { recursive: true });

    expect(host.calls).toEqual([
      { cmd: 'plugin:fs|read_file', args: { path: '/a.png' } },
      { cmd: 'plugin:fs|read_text_file', args: { path: '/a.md' } },
      { cmd: 'plugin:fs|write_file', args: { path: '/b.png', data: '/w==', options: {} } },
      { cmd: 'plugin:fs|write_text_file', args: { path: '/b.md', contents: 'text', options: {} } },
      { cmd: 'plugin:fs|exists', args: { path: '/c' } },
      { cmd: 'plugin:fs|rename', args: { oldPath: '/a.md', newPath: '/b.md', options: { noReplace: true } } },
      { cmd: 'plugin:fs|mkdir', args: { path: '/d/e', options: { recursive: true } } },
    ]);
  });

  it('reject with the host text', async () => {
    setTransport(createStandIn({ 'plugin:fs|rename': () => { throw 'File exists (os error 17)'; } }));
    await expect(rename('/a', '/b', { noReplace: true })).rejects.toBe('File exists (os error 17)');
  });
});
