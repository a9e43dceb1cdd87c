import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  base64ToBytes,
  bytesToBase64,
  exists,
  joinChunks,
  mkdir,
  readFile,
  readFileChunks,
  readTextFile,
  rename,
  writeFile,
  writeTextFile,
  WRITE_BY_TICKET_CHARS,
  ENCODE_SLICE_CHARS,
  encodeInTurns,
} from './fs';
import { createStandIn } from './standin';
import { setTransport } from './transport';

afterEach(() => {
  setTransport(null);
  vi.unstubAllGlobals();
});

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
      'plugin:fs|read_file': () => ({ url: 'data:application/octet-stream;base64,AAF/', size: 3 }),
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
      { cmd: 'plugin:fs|read_file', args: { path: '/a.png', options: { url: true } } },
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

describe('reads by ticket', () => {
  const ticket = { url: 'quillora://localhost/.read/0123456789abcdef0123456789abcdef', size: 5 };
  /** A response whose body arrives in `pieces`, then breaks off when `broken`. */
  const piecewise = (pieces: number[][], broken = false) =>
    new Response(
      new ReadableStream<Uint8Array>({
        start(controller) {
          for (const piece of pieces) controller.enqueue(new Uint8Array(piece));
          if (broken) controller.error(new Error('connection lost'));
          else controller.close();
        },
      }),
    );
  it.each([
    ['arrive piece by piece', () => piecewise([[1, 2], [], [3], [4, 5]]), [[1, 2], [3], [4, 5]], 1],
    ['of an empty file are none', () => piecewise([]), [], 1],
    ['fall back to the plain read when the address gives nothing', () => new Response('not found', { status: 404 }), [[9, 8]], 2],
    ['fall back to the plain read when the fetch fails', () => Promise.reject(new TypeError('Load failed')), [[9, 8]], 2],
  ])('%s', async (_name, answer, pieces, calls) => {
    const host = createStandIn({ 'plugin:fs|read_file': ({ options }) => ((options as { url?: boolean } | undefined)?.url ? ticket : 'CQg=') });
    setTransport(host);
    const fetched = vi.fn(answer);
    vi.stubGlobal('fetch', fetched);
    const got: number[][] = [];
    await readFileChunks('/a.md', (chunk) => void got.push([...chunk]));
    expect(got).toEqual(pieces);
    expect(fetched).toHaveBeenCalledWith(ticket.url);
    expect(host.calls.map((call) => call.args)).toEqual([{ path: '/a.md', options: { url: true } }, { path: '/a.md' }].slice(0, calls));
  });

  it('reject with the host text, fetching nothing, when the host refuses', async () => {
    setTransport(createStandIn({ 'plugin:fs|read_file': () => { throw 'forbidden path: /etc/shadow'; } }));
    const fetched = vi.fn();
    vi.stubGlobal('fetch', fetched);
    await expect(readFile('/etc/shadow')).rejects.toBe('forbidden path: /etc/shadow');
    expect(fetched).not.toHaveBeenCalled();
  });

  it('reject when the bytes break off midway, instead of giving part of the file', async () => {
    setTransport(createStandIn({ 'plugin:fs|read_file': () => ticket }));
    vi.stubGlobal('fetch', () => Promise.resolve(piecewise([[1, 2]], true)));
    await expect(readFile('/a.md')).rejects.toBe('the read of /a.md broke off: connection lost');
  });

  it('join the pieces in order', () => {
    expect([...joinChunks([])]).toEqual([]);
    expect([...joinChunks([new Uint8Array([1, 2]), new Uint8Array([]), new Uint8Array([3])])]).toEqual([1, 2, 3]);
  });
});

describe('long text written by ticket', () => {
  const ticket = { url: 'quillora://localhost/.write/0123456789abcdef0123456789abcdef' };
  const long = `é${'x'.repeat(WRITE_BY_TICKET_CHARS)}`;
  const answered = (envelope: unknown) => () => Promise.resolve(new Response(JSON.stringify(envelope)));
  it.each([
    ['gives the version written', answered({ ok: true, value: 'v2' }), { value: 'v2' }],
    ['rejects with the host text of a refused write', answered({ ok: false, error: 'FILE_CHANGED_ON_DISK' }), { error: 'FILE_CHANGED_ON_DISK' }],
    ['rejects when the address takes nothing', () => Promise.resolve(new Response('not found', { status: 404 })), { broke: true }],
    ['rejects when the bytes cannot be sent', () => Promise.reject(new TypeError('Load failed')), { broke: true }],
  ])('%s', async (_name, answer, outcome) => {
    const host = createStandIn({ 'plugin:fs|write_text_file': () => ticket });
    setTransport(host);
    const fetched = vi.fn(answer);
    vi.stubGlobal('fetch', fetched);
    const writing = writeTextFile('/a.md', long, { expectVersion: 'v1' });
    if ('value' in outcome) expect(await writing).toBe(outcome.value);
    else if ('error' in outcome) await expect(writing).rejects.toBe(outcome.error);
    else await expect(writing).rejects.toMatch(/^the write of \/a\.md broke off: /);
    expect(host.calls).toEqual([{ cmd: 'plugin:fs|write_text_file', args: { path: '/a.md', contents: '', options: { expectVersion: 'v1', url: true } } }]);
    const [url, init] = fetched.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe(ticket.url);
    expect(init.method).toBe('POST');
    expect(new TextDecoder().decode(init.body as Uint8Array)).toBe(long);
  });

  it.each([
    ['a character of four bytes across the slice edge', `${'a'.repeat(ENCODE_SLICE_CHARS - 1)}😀b`],
    ['a lone high surrogate at the slice edge', `${'a'.repeat(ENCODE_SLICE_CHARS - 1)}\uD800b`],
    ['a lone low surrogate after the slice edge', `${'a'.repeat(ENCODE_SLICE_CHARS)}\uDC00é`],
    ['text of several slices', 'é€😀\r\n'.repeat(ENCODE_SLICE_CHARS / 2)],
    ['nothing', ''],
  ])('encodes in slices as at once: %s', async (_name, text) => {
    // Compared as one block of bytes: a deep compare of megabytes takes the test's whole time on a busy machine.
    const bytes = await encodeInTurns(text);
    const expected = new TextEncoder().encode(text);
    expect(bytes.length).toBe(expected.length);
    expect(Buffer.compare(bytes, expected)).toBe(0);
  });

  it('is not used for text shorter than that, which goes in the command', async () => {
    const host = createStandIn({ 'plugin:fs|write_text_file': () => 'v3' });
    setTransport(host);
    const fetched = vi.fn();
    vi.stubGlobal('fetch', fetched);
    const short = 'x'.repeat(WRITE_BY_TICKET_CHARS - 1);
    expect(await writeTextFile('/a.md', short)).toBe('v3');
    expect(host.calls).toEqual([{ cmd: 'plugin:fs|write_text_file', args: { path: '/a.md', contents: short, options: {} } }]);
    expect(fetched).not.toHaveBeenCalled();
  });

  it('rejects with the host text, sending nothing, when the host refuses the write', async () => {
    setTransport(createStandIn({ 'plugin:fs|write_text_file': () => { throw 'path must be absolute: a.md'; } }));
    const fetched = vi.fn();
    vi.stubGlobal('fetch', fetched);
    await expect(writeTextFile('a.md', long)).rejects.toBe('path must be absolute: a.md');
    expect(fetched).not.toHaveBeenCalled();
  });
});
