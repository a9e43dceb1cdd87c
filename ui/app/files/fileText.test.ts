import { afterEach, describe, expect, it, vi } from 'vitest';
import { createStandIn } from '../../host/standin';
import { setTransport } from '../../host/transport';
import { decodeFileBytes, fileTextDecoder, readDocumentText } from './fileText';

const bytes = (...parts: (string | number[])[]): Uint8Array =>
  new Uint8Array(parts.flatMap((part) => (typeof part === 'string' ? [...new TextEncoder().encode(part)] : part)));

/** The bytes cut at each of `cuts` (byte offsets), decoded piece by piece. */
function decodeInPieces(whole: Uint8Array, cuts: number[]) {
  const decoder = fileTextDecoder();
  let from = 0;
  for (const cut of [...cuts, whole.length]) {
    decoder.push(whole.subarray(from, cut));
    from = cut;
  }
  return decoder.finish();
}

/** Every way of cutting the bytes once, and into single bytes. */
const cutsOf = (whole: Uint8Array): number[][] => [
  [],
  ...Array.from({ length: whole.length + 1 }, (_, at) => [at]),
  Array.from({ length: whole.length }, (_, at) => at),
];

describe('a file decoded in pieces', () => {
  const bom = [0xef, 0xbb, 0xbf];
  it.each([
    ['plain text', bytes('# Title\nbody\n'), { text: '# Title\nbody\n', valid: true, bom: false }],
    ['characters of two, three and four bytes', bytes('é € 😀 한'), { text: 'é € 😀 한', valid: true, bom: false }],
    ['Windows line endings', bytes('a\r\nb\r\n'), { text: 'a\r\nb\r\n', valid: true, bom: false }],
    ['a byte-order mark, left out of the text', bytes(bom, '# é\r\n'), { text: '# é\r\n', valid: true, bom: true }],
    ['a byte-order mark later on, which stays', bytes('a', bom), { text: 'a\uFEFF', valid: true, bom: false }],
    ['a byte-order mark alone', bytes(bom), { text: '', valid: true, bom: true }],
    ['nothing', bytes(), { text: '', valid: true, bom: false }],
    ['an invalid byte after valid text', bytes('é\r\n', [0xff], 'z'), { text: 'é\r\n\uFFFDz', valid: false, bom: false }],
    ['a character cut short inside the text', bytes('caf', [0xe2, 0x82], 'A'), { text: 'caf\uFFFDA', valid: false, bom: false }],
    ['a character cut short at the end', bytes(bom, 'ab', [0xf0, 0x9f, 0x98]), { text: 'ab\uFFFD', valid: false, bom: true }],
  ])('%s, wherever it is cut', (_name, whole, expected) => {
    expect(decodeFileBytes(whole)).toEqual(expected);
    for (const cuts of cutsOf(whole)) {
      expect(decodeInPieces(whole, cuts), `cut at ${cuts.join(', ')}`).toEqual(expected);
    }
  });

  it('keeps text found invalid in a late piece whole, with the bad byte replaced', () => {
    const line = 'ünïcödé line\r\n';
    const decoder = fileTextDecoder();
    for (let i = 0; i < 100; i++) decoder.push(bytes(line));
    decoder.push(bytes([0xc3], line));
    expect(decoder.finish()).toEqual({ text: `${line.repeat(100)}\uFFFD${line}`, valid: false, bom: false });
  });
});

describe('a document file read from the host', () => {
  afterEach(() => {
    setTransport(null);
    vi.unstubAllGlobals();
  });

  it('comes whole from pieces cut inside characters and line endings, large pieces included', async () => {
    const line = 'ünï € 😀\r\n';
    const whole = bytes([0xef, 0xbb, 0xbf], line.repeat(60_000));
    // Cut through the byte-order mark, a four-byte character, a line ending, and one piece of megabytes.
    const emoji = whole.indexOf(0xf0);
    const cuts = [0, 2, emoji + 2, whole.indexOf(0x0a), 200_000, whole.length];
    setTransport(createStandIn({ 'plugin:fs|read_file': () => ({ url: 'quillora://localhost/.read/x', size: whole.length }), file_version: () => 'v1' }));
    vi.stubGlobal('fetch', () =>
      Promise.resolve(
        new Response(
          new ReadableStream<Uint8Array>({
            start(controller) {
              for (let i = 1; i < cuts.length; i++) controller.enqueue(whole.slice(cuts[i - 1], cuts[i]));
              controller.close();
            },
          }),
        ),
      ),
    );
    expect(await readDocumentText('/a.md')).toEqual({ text: line.repeat(60_000), valid: true, bom: true, version: 'v1' });
  });
});
