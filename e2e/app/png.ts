// Reads a PNG as browsers write them (8 bits a channel, RGB or RGBA, not
// interlaced) and tells how much of it is drawn: tests and benchmarks check
// that an exported image is not blank without trusting the engine that made it.
import { crc32, deflateSync, inflateSync } from 'node:zlib';

export interface PngInk {
  width: number;
  height: number;
  /** Pixels whose colour differs from the top-left one (the background). */
  inked: number;
  /** The variance of the pixels' luminance (0 for a single colour). */
  variance: number;
}

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function paeth(a: number, b: number, c: number): number {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

/** The size and ink of a PNG; throws on anything but an 8-bit RGB or RGBA image that is not interlaced. */
export function pngInk(png: Buffer): PngInk {
  if (!png.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG');
  let width = 0;
  let height = 0;
  let channels = 0;
  const data: Buffer[] = [];
  for (let at = 8; at < png.length; ) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = colour === 6 ? 4 : colour === 2 ? 3 : 0;
      if (depth !== 8 || channels === 0 || interlace !== 0) throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  if (raw.length !== height * (stride + 1)) throw new Error('PNG data of the wrong length');
  let previous = new Uint8Array(stride);
  let row = new Uint8Array(stride);
  const background: number[] = [];
  let inked = 0;
  let sum = 0;
  let sumOfSquares = 0;
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? row[i - channels]! : 0;
      const up = previous[i]!;
      const corner = i >= channels ? previous[i - channels]! : 0;
      const value = line[i]!;
      row[i] =
        filter === 0 ? value
        : filter === 1 ? value + left
        : filter === 2 ? value + up
        : filter === 3 ? value + ((left + up) >> 1)
        : value + paeth(left, up, corner);
    }
    if (y === 0) background.push(row[0]!, row[1]!, row[2]!, channels === 4 ? row[3]! : 255);
    for (let i = 0; i < stride; i += channels) {
      const alpha = channels === 4 ? row[i + 3]! : 255;
      if (row[i] !== background[0] || row[i + 1] !== background[1] || row[i + 2] !== background[2] || alpha !== background[3]) inked++;
      const luminance = ((0.2126 * row[i]! + 0.7152 * row[i + 1]! + 0.0722 * row[i + 2]!) * alpha) / 255;
      sum += luminance;
      sumOfSquares += luminance * luminance;
    }
    [previous, row] = [row, previous];
  }
  const pixels = width * height;
  return { width, height, inked, variance: pixels > 0 ? sumOfSquares / pixels - (sum / pixels) ** 2 : 0 };
}

function chunk(type: string, body: Buffer): Buffer {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

/** A PNG of `width` × `height` pixels all of the colour `rgb`. */
export function solidPng(width: number, height: number, rgb: [number, number, number]): Buffer {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.concat([Buffer.from([0]), Buffer.alloc(width * 3).map((_, i) => rgb[i % 3]!)]);
  const pixels = Buffer.concat(Array.from({ length: height }, () => row));
  return Buffer.concat([SIGNATURE, chunk('IHDR', header), chunk('IDAT', deflateSync(pixels)), chunk('IEND', Buffer.alloc(0))]);
}
