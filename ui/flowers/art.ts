// `flora`, the engine's single entry, and the scene outputs: canvas drawing,
// SVG text and data URLs. Options cross into the engine as JSON text, with
// the caller's own functions they hold (mask tests, a material's paint) lent
// beside them.
import { MATERIALS } from './catalogue';
import { engine, unwrap, type ArtRecord } from './engine';
import { drawBuffer, drawFramePlan, type SceneContext } from './drawBuffer';
import { lendPaint, lendTest, type Lent, type PaintFunction } from './lent';
import { collectMasks, type FloraRegion } from './regions';
import { seedValue, type Seed } from './random';
import { bufferOf, planOf, sceneFromBuffer, sceneFromPlan, type FloraScene, type SceneBuffer } from './scene';

/** The `flora` options; every key optional except width and height. */
export interface FloraOptions {
  width: number;
  height: number;
  seed?: Seed;
  style?: string;
  /** A material id, or a caller's own `FloraMaterial` record with its `paint`. */
  material?: string | object;
  palette?: string | object;
  surface?: string | object;
  composition?: string;
  thickness?: number;
  exclude?: { x: number; y: number; width: number; height: number }[];
  padding?: number;
  region?: FloraRegion;
  plant?: { stems?: unknown[]; blooms?: unknown[] };
  bloomSize?: number;
  detail?: number;
  flowers?: 'invent' | (string | object)[];
  sprays?: string[];
  density?: number | null;
  sway?: number;
  [key: string]: unknown;
}

export interface SvgOptions {
  idPrefix?: string;
  tolerance?: number;
  title?: string;
}

export interface FloraStats {
  elements: number;
  blooms: number;
  emptiness: number;
  ops: number;
}

/** A grown and painted drawing. */
export interface FloraArt {
  /** The merged options: the style's values, then the given ones. */
  readonly options: Record<string, unknown>;
  readonly scene: FloraScene;
  readonly stats: FloraStats;
  /**
   * The finished scene for drawing at `scale` pixels per drawing unit: its
   * paths simplified to a quarter pixel, as the SVG is. Growth frames asked
   * for afterwards are simplified alike.
   */
  sceneAt(scale: number): FloraScene;
  /**
   * Calls `use` with the finished scene at `scale`, as `sceneAt` gives it,
   * without copying it out of the engine and without keeping it: the scene
   * is valid only inside `use`, which must not call the engine.
   */
  lendSceneAt<T>(scale: number, use: (scene: FloraScene) => T): T;
  /** Lets go of the scene handed over (a large garden's is hundreds of MB); the drawing hands it over again when asked. */
  dropScene(): void;
  toSVG(options?: SvgOptions): string;
  toDataURL(options?: SvgOptions): string;
  draw(ctx: SceneContext): void;
  /** The growth animation's scene at progress t (0..1). */
  frame(t: number): FloraScene;
  /** Frees the engine's copy; afterwards `frame` gives the finished scene. */
  dispose(): void;
}

/** The options as the engine reads them, and the caller's functions they name, lent alongside. */
function engineOptions(given: FloraOptions): { json: string; lent: Lent } {
  let options = given;
  const material = options.material as { name?: unknown; paint?: unknown } | undefined;
  let paint: Lent['paint'];
  if (material && typeof material === 'object') {
    const name = String(material.name ?? '');
    if (typeof material.paint === 'function') paint = lendPaint(name, material.paint as PaintFunction);
    // A record of `MATERIALS` paints inside the engine.
    else if (Object.hasOwn(MATERIALS, name)) options = { ...options, material: name };
    else throw new Error(`flora: material "${name}" has no paint function`);
  }
  // JSON turns NaN and ±∞ into null, which would mean "the default seed".
  const seed = typeof options.seed === 'number' ? seedValue(options.seed) : options.seed;
  const { value: json, masks } = collectMasks(() => {
    try {
      return JSON.stringify(seed === options.seed ? options : { ...options, seed });
    } catch (error) {
      // Writing nests as deep as the options do, and a thread's stack may end before the engine's bound.
      if (error instanceof RangeError) throw new Error('flora: options are nested too deeply');
      throw error;
    }
  });
  return { json, lent: { masks: masks.map(lendTest), paint } };
}

/** How far a path drawn on a canvas may stray from the drawing's, in pixels. */
const QUARTER_PIXEL = 0.25;

class Art implements FloraArt {
  readonly options: Record<string, unknown>;
  readonly stats: FloraStats;
  private readonly idPrefix: string;
  private id: number | undefined;
  private finished: FloraScene | undefined;
  /** The finished scene's buffer as the engine handed it over: frames point into it. */
  private finishedBuffer: SceneBuffer | undefined;
  /** The simplification of the finished buffer, drawing units. */
  private tolerance = 0;

  constructor(record: ArtRecord) {
    this.id = record.id;
    this.options = JSON.parse(record.options) as Record<string, unknown>;
    this.stats = record.stats;
    this.idPrefix = record.idPrefix;
  }

  get scene(): FloraScene {
    if (!this.finished) this.handOver(0);
    return this.finished!;
  }

  sceneAt(scale: number): FloraScene {
    const tolerance = scale > 0 ? QUARTER_PIXEL / scale : 0;
    if (this.id !== undefined && (!this.finished || this.tolerance !== tolerance)) this.handOver(tolerance);
    return this.scene;
  }

  lendSceneAt<T>(scale: number, use: (scene: FloraScene) => T): T {
    const tolerance = scale > 0 ? QUARTER_PIXEL / scale : 0;
    if (this.id === undefined || (this.finished && this.tolerance === tolerance)) return use(this.scene);
    const id = this.id;
    try {
      return use(sceneFromBuffer(unwrap(engine.artSceneLent(id, tolerance))));
    } finally {
      engine.artSceneLentEnd(id);
    }
  }

  dropScene(): void {
    if (this.id === undefined) return;
    this.finished = undefined;
    this.finishedBuffer = undefined;
  }

  private handOver(tolerance: number): void {
    this.finishedBuffer = unwrap(engine.artScene(this.id!, tolerance));
    this.finished = sceneFromBuffer(this.finishedBuffer);
    this.tolerance = tolerance;
  }

  toSVG(options: SvgOptions = {}): string {
    if (this.id === undefined) return toSVG(this.scene, { idPrefix: this.idPrefix, ...options });
    return unwrap(engine.artSvg(this.id, JSON.stringify(options))).svg;
  }

  toDataURL(options: SvgOptions = {}): string {
    // Made by the engine in one go: the long SVG text never crosses into JavaScript and back.
    if (this.id !== undefined) return unwrap(engine.artDataUrl(this.id, JSON.stringify(options))).url;
    return svgDataURL(this.toSVG(options));
  }

  draw(ctx: SceneContext): void {
    drawScene(ctx, this.scene);
  }

  frame(t: number): FloraScene {
    if (this.id === undefined) return this.scene;
    // A frame points into the finished scene's buffer, which crosses over once; the first frame holds
    // nothing and does not need it.
    if (t > 0) void this.scene;
    return sceneFromPlan(this.finishedBuffer, unwrap(engine.artFrame(this.id, t)));
  }

  dispose(): void {
    if (this.id === undefined) return;
    void this.scene;
    engine.artDispose(this.id);
    this.id = undefined;
  }
}

/** Grows and paints a garden; throws an Error with the engine's "flora: …" message. */
export function flora(options: FloraOptions): FloraArt {
  const { json, lent } = engineOptions(options);
  return new Art(unwrap(engine.floraNew(json, lent)));
}

function bufferFor(scene: FloraScene): SceneBuffer {
  return bufferOf(scene) ?? unwrap(engine.sceneBuffer(JSON.stringify(scene)));
}

/** Draws a scene (finished or a frame) in drawing units on a 2-D canvas context. */
export function drawScene(ctx: SceneContext, scene: FloraScene): void {
  const plan = planOf(scene);
  if (plan) drawFramePlan(ctx, plan);
  else drawBuffer(ctx, bufferFor(scene));
}

/** A scene as compact SVG text. */
export function toSVG(scene: FloraScene, options: SvgOptions = {}): string {
  return unwrap(engine.sceneSvg(JSON.stringify(scene), JSON.stringify(options))).svg;
}

/** SVG text as a "data:image/svg+xml," URL (quotes made single, reserved characters percent-encoded). */
export function svgDataURL(svg: string): string {
  return engine.svgDataUrl(svg);
}
