// The document engine (C++ compiled to WebAssembly), loaded once per thread
// and kept alive: a call that traps (an abort, memory exhausted) never
// reaches the caller; the instance is replaced by a spare and the call runs
// again, or gives its fallback value.
import createEngine from '@quillora/engine';

/** What one engine instance offers: pointers are byte offsets into its memory. */
export interface RawEngine {
  HEAPU8: Uint8Array;
  HEAP32: Int32Array;
  reserveText(bytes: number): number;
  reserveInts(count: number): number;
  parseTree(textLength: number): number;
  writeTree(textLength: number, nodeCount: number, maxHeadingLevel: number, listIndent: number): number;
  segmentRepeats(textLength: number, nodeCount: number): number;
  parseCsv(textLength: number): number;
  topicsHtml(textLength: number, count: number, shownChars: number): { html: string; ends: ArrayLike<number>; anchors: number[] };
  contentHtml(textLength: number, diagramHook: boolean): { html: string; anchors: number[]; diagrams: (number | string)[] };
  csvHtml(textLength: number, className: string): string;
  documentHtml(textLength: number, keepRawHtml: boolean): number;
}

/**
 * Writes `texts` one after another into the engine's text buffer as UTF-8
 * (a lone surrogate becomes U+FFFD, as it would through TextEncoder, so
 * UTF-16 offsets stay valid) and returns the byte offset where each one
 * starts, plus the total at the end.
 */
export function writeTexts(engine: RawEngine, texts: readonly string[]): Int32Array {
  let units = 0;
  for (const t of texts) units += t.length;
  const ptr = engine.reserveText(units * 3 + 1);
  const heap = engine.HEAPU8; // read after reserving: memory may have grown
  const bounds = new Int32Array(texts.length + 1);
  let p = ptr;
  for (let k = 0; k < texts.length; k++) {
    bounds[k] = p - ptr;
    const s = texts[k]!;
    for (let i = 0; i < s.length; i++) {
      let c = s.charCodeAt(i);
      if (c < 0x80) {
        heap[p++] = c;
        continue;
      }
      if (c < 0x800) {
        heap[p++] = 0xc0 | (c >> 6);
        heap[p++] = 0x80 | (c & 0x3f);
        continue;
      }
      if (c >= 0xd800 && c <= 0xdfff) {
        const next = c <= 0xdbff && i + 1 < s.length ? s.charCodeAt(i + 1) : 0;
        if (next >= 0xdc00 && next <= 0xdfff) {
          c = 0x10000 + ((c - 0xd800) << 10) + (next - 0xdc00);
          i++;
          heap[p++] = 0xf0 | (c >> 18);
          heap[p++] = 0x80 | ((c >> 12) & 0x3f);
          heap[p++] = 0x80 | ((c >> 6) & 0x3f);
          heap[p++] = 0x80 | (c & 0x3f);
          continue;
        }
        c = 0xfffd;
      }
      heap[p++] = 0xe0 | (c >> 12);
      heap[p++] = 0x80 | ((c >> 6) & 0x3f);
      heap[p++] = 0x80 | (c & 0x3f);
    }
  }
  bounds[texts.length] = p - ptr;
  return bounds;
}

/** Copies `values` into the engine's int buffer. */
export function writeInts(engine: RawEngine, values: Int32Array | readonly number[]): void {
  const ptr = engine.reserveInts(values.length);
  engine.HEAP32.set(values, ptr >> 2);
}

/** The int32 result at `ptr` (its first element is its length), valid until the next call. */
export function readInts(engine: RawEngine, ptr: number): Int32Array {
  const heap = engine.HEAP32;
  const start = ptr >> 2;
  return heap.subarray(start, start + heap[start]!);
}

/** Runs engine calls on a live instance, replacing instances that trap. */
export class EngineHost {
  private live: RawEngine | null;
  private spare: RawEngine | null = null;
  private pending: Promise<void> | null = null;
  /** How many instances have been replaced after a trap. */
  replaced = 0;

  private constructor(
    private readonly factory: () => Promise<RawEngine>,
    first: RawEngine,
  ) {
    this.live = first;
    this.prepareSpare();
  }

  /** A host with one instance ready and a spare on its way. */
  static async start(factory: () => Promise<RawEngine>): Promise<EngineHost> {
    return new EngineHost(factory, await factory());
  }

  /** Resolves once a spare instance stands ready. */
  async spareReady(): Promise<void> {
    while (!this.spare && this.pending) await this.pending;
  }

  /**
   * `op` on the live instance; after a trap, once more on a fresh instance,
   * and `fallback()` when that traps too or no instance is ready.
   */
  run<T>(op: (engine: RawEngine) => T, fallback: () => T): T {
    for (let attempt = 0; attempt < 2 && this.live; attempt++) {
      try {
        return op(this.live);
      } catch {
        this.live = this.spare;
        this.spare = null;
        this.replaced++;
        this.prepareSpare();
      }
    }
    return fallback();
  }

  /** The bytes of WebAssembly memory held by this thread's instances, the spare included. */
  memoryBytes(): number {
    return (this.live?.HEAPU8.buffer.byteLength ?? 0) + (this.spare?.HEAPU8.buffer.byteLength ?? 0);
  }

  private prepareSpare(): void {
    if (this.pending) return;
    this.pending = this.factory().then(
      (engine) => {
        if (this.live) this.spare = engine;
        else this.live = engine;
        this.pending = null;
        if (!this.spare) this.prepareSpare();
      },
      () => {
        this.pending = null;
      },
    );
  }
}

/** The engine of this thread. */
export const engine = await EngineHost.start(() => createEngine() as Promise<RawEngine>);
