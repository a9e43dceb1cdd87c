// A PNG written from a canvas's pixels with the page's own deflate stream.
// WebKit's canvas encoder tries every row filter at its best compression and
// takes seconds for a map of tens of millions of pixels; a map's image is
// mostly plain background, which the "sub" filter turns into zeros that
// deflate packs at once.

const SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
/** Rows deflated per write: a few megabytes at a time, never the whole image twice. */
const ROWS_PER_WRITE = 256;

let crcTable: Uint32Array | null = null;

function crc32(parts: readonly Uint8Array[]): number {
  if (!crcTable) {
    crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
  }
  let crc = 0xffffffff;
  for (const part of parts) {
    for (let i = 0; i < part.length; i++) crc = crcTable[(crc ^ part[i]!) & 0xff]! ^ (crc >>> 8);
  }
  return (crc ^ 0xffffffff) >>> 0;
}

/** A chunk: its length, type, body and the checksum of type and body. */
function chunk(type: string, body: Uint8Array): Uint8Array[] {
  const head = new Uint8Array(8);
  const view = new DataView(head.buffer);
  view.setUint32(0, body.length);
  for (let i = 0; i < 4; i++) head[4 + i] = type.charCodeAt(i);
  const tail = new Uint8Array(4);
  new DataView(tail.buffer).setUint32(0, crc32([head.subarray(4), body]));
  return [head, body, tail];
}

/** Rows `from`…`to` of the RGBA pixels, each led by the "sub" filter: every byte less the one a pixel to its left. */
function filteredRows(pixels: Uint8ClampedArray | Uint8Array, width: number, from: number, to: number): Uint8Array<ArrayBuffer> {
  const stride = width * 4;
  const out = new Uint8Array((to - from) * (stride + 1));
  for (let y = from, o = 0; y < to; y++) {
    const row = y * stride;
    out[o++] = 1;
    for (let i = 0; i < 4; i++) out[o++] = pixels[row + i]!;
    for (let i = 4; i < stride; i++) out[o++] = (pixels[row + i]! - pixels[row + i - 4]!) & 0xff;
  }
  return out;
}

/** The PNG file of `width` × `height` RGBA pixels (not premultiplied), 8 bits a channel. */
export async function encodePng(pixels: Uint8ClampedArray | Uint8Array, width: number, height: number): Promise<Blob> {
  const stream = new CompressionStream('deflate');
  const compressed = new Response(stream.readable).arrayBuffer();
  const writer = stream.writable.getWriter();
  for (let y = 0; y < height; y += ROWS_PER_WRITE) await writer.write(filteredRows(pixels, width, y, Math.min(height, y + ROWS_PER_WRITE)));
  await writer.close();
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header.set([8, 6, 0, 0, 0], 8);
  const parts = [Uint8Array.from(SIGNATURE), ...chunk('IHDR', header), ...chunk('IDAT', new Uint8Array(await compressed)), ...chunk('IEND', new Uint8Array(0))];
  return new Blob(parts as BlobPart[], { type: 'image/png' });
}
