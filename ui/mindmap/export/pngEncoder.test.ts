// @vitest-environment node
import { crc32, inflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { encodePng } from './pngEncoder';

/** The chunks of a PNG file by type, each checked against its checksum. */
function chunks(file: Buffer): Map<string, Buffer> {
  expect([...file.subarray(0, 8)]).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const found = new Map<string, Buffer>();
  for (let at = 8; at < file.length; ) {
    const length = file.readUInt32BE(at);
    const typed = file.subarray(at + 4, at + 8 + length);
    expect(file.readUInt32BE(at + 8 + length)).toBe(crc32(typed));
    found.set(typed.toString('latin1', 0, 4), typed.subarray(4));
    at += 12 + length;
  }
  return found;
}

describe('encodePng', () => {
  it('writes a PNG whose rows read back as the same pixels, over more rows than one write holds', async () => {
    const [width, height] = [3, 300];
    const pixels = new Uint8Array(width * height * 4);
    for (let i = 0; i < pixels.length; i++) pixels[i] = (i * 37 + (i >> 7)) & 0xff;
    const file = chunks(Buffer.from(await (await encodePng(pixels, width, height)).arrayBuffer()));
    const header = file.get('IHDR')!;
    expect([header.readUInt32BE(0), header.readUInt32BE(4), ...header.subarray(8)]).toEqual([width, height, 8, 6, 0, 0, 0]);
    expect(file.get('IEND')).toHaveLength(0);
    // Each row: the "sub" filter's byte, then each byte as the difference from the one a pixel to its left.
    const raw = inflateSync(file.get('IDAT')!);
    const stride = width * 4;
    const read = new Uint8Array(pixels.length);
    for (let y = 0; y < height; y++) {
      expect(raw[y * (stride + 1)]).toBe(1);
      for (let i = 0; i < stride; i++) {
        const left = i >= 4 ? read[y * stride + i - 4]! : 0;
        read[y * stride + i] = (raw[y * (stride + 1) + 1 + i]! + left) & 0xff;
      }
    }
    expect(read).toEqual(pixels);
  });
});
