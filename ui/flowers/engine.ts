// The flower engine module (C++ compiled to WebAssembly), instantiated once
// per thread when this file is first imported. Only the facade and the
// workers import it; the start-up bundle never does.
import createFlora from '@quillora/flora';
import type { Lent } from './lent';
import type { SceneBuffer } from './scene';

/** A failure the engine reports instead of a value. */
export interface EngineError {
  error: string;
}

export interface ArtRecord {
  id: number;
  options: string;
  idPrefix: string;
  stats: { elements: number; blooms: number; emptiness: number; ops: number };
}

/** What the module's bindings (engine/wasm/flora_bindings.cpp) offer. */
export interface RawFlora {
  /** A drawing; `lent` holds the caller's own functions its options name (masks by index, a material's paint). */
  floraNew(optionsJson: string, lent: Lent | undefined): ArtRecord | EngineError;
  /** The finished scene's buffer, its paths simplified to `tolerance` drawing units (0: every point). */
  artScene(id: number, tolerance: number): SceneBuffer | EngineError;
  /**
   * The finished scene's buffer as `artScene` gives it, lent: its numbers view
   * the module's memory, valid only until `artSceneLentEnd` or the next call
   * into the module (which may grow the memory and detach the view).
   */
  artSceneLent(id: number, tolerance: number): SceneBuffer | EngineError;
  artSceneLentEnd(id: number): void;
  /** A growth frame as a plan over the buffer `artScene` handed over (asked for first). */
  artFrame(id: number, t: number): SceneBuffer | EngineError;
  artSvg(id: number, optionsJson: string): { svg: string } | EngineError;
  artDataUrl(id: number, optionsJson: string): { url: string } | EngineError;
  artDispose(id: number): void;
  sceneBuffer(sceneJson: string): SceneBuffer | EngineError;
  sceneSvg(sceneJson: string, optionsJson: string): { svg: string } | EngineError;
  svgDataUrl(svg: string): string;
  materialTable(): { name: string; korean: string; surface: string }[];
  speciesTable(): string;
  hybridOf(aId: string, aJson: string, bId: string, bJson: string, t: number, name: string, named: boolean): { json: string } | EngineError;
  paletteFrom(colour: string): { json: string } | EngineError;
  regionBounds(specJson: string): [number, number, number, number] | EngineError;
  regionContains(specJson: string, x: number, y: number): boolean;
}

export const engine = (await createFlora()) as RawFlora;

/** The value, or the engine's failure thrown as an Error with its message. */
export function unwrap<T extends object>(result: T | EngineError): T {
  if ('error' in result) throw new Error(result.error);
  return result;
}
