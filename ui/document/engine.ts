// Loads the document engine (C++ compiled to WebAssembly) once per thread.
import createEngine from '@quillora/engine';

/** What the engine module offers JavaScript. */
export interface Engine {
  /** UTF-16 offsets of the given UTF-8 byte offsets of `text`. */
  utf16Offsets(text: string, byteOffsets: number[]): number[];
  /** The UTF-16 length of `text` as the engine sees it. */
  utf16Length(text: string): number;
}

/** The module's raw entry points take text as UTF-8 bytes. */
interface RawEngine {
  utf16Offsets(utf8: Uint8Array, byteOffsets: number[]): number[];
  utf16Length(utf8: Uint8Array): number;
}

// Text goes in as bytes encoded here: the module's own string conversion
// mangles lone surrogates (it pairs them with the next character), while
// TextEncoder turns each into U+FFFD, which keeps its one UTF-16 unit.
const encoder = new TextEncoder();

let loading: Promise<Engine> | null = null;

/** The engine, instantiated on first use and shared afterwards. */
export function loadEngine(): Promise<Engine> {
  loading ??= (createEngine() as Promise<RawEngine>).then((raw) => ({
    utf16Offsets: (text, byteOffsets) => raw.utf16Offsets(encoder.encode(text), byteOffsets),
    utf16Length: (text) => raw.utf16Length(encoder.encode(text)),
  }));
  return loading;
}
