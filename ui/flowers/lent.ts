// The caller's own functions a drawing uses: mask tests and a material's
// paint. The engine holds them and calls them per point and per part; each
// is wrapped here so that it never throws into the engine, answering a
// failure as its "flora: …" message instead.
import { Rng } from './random';
import type { FloraPalette } from './catalogue';
import type { Point, SceneOp } from './scene';

/** One drawable shape of a plant, as a material's paint receives it. */
export interface FlowerPart {
  kind: string;
  outline: Point[];
  axis: [Point, Point];
  size: number;
  ink: string;
  variant: number;
  shade: number;
  veins?: Point[][];
  rib?: Point[];
  eye?: Point;
  cluster?: Point[][];
  open?: boolean;
  widths?: [number, number];
}

/** An ink's colours from deep shadow (t = 0) to pale (t = 1). */
export type Ramp = (t: number) => string;

/** The drawing's palette with every colour expanded into its ramp. */
export interface PaletteInks {
  bloom(variant: number): Ramp;
  heart: Ramp;
  leaf: Ramp;
  stem: Ramp;
  gold: Ramp;
  raw: FloraPalette;
}

/** What a material's paint receives with each part: its own generator, the inks, the detail and the surface's base colour. */
export interface PaintContext {
  rng: Rng;
  inks: PaletteInks;
  detail: number;
  surface: string;
}

/** A material's paint: the part's scene ops in drawing order. */
export type PaintFunction = (part: FlowerPart, context: PaintContext) => SceneOp[];

/** The context as the engine hands it over: ramps as their 41 colours. */
interface EngineContext {
  detail: number;
  surface: string;
  inks: { blooms: string[][]; heart: string[]; leaf: string[]; stem: string[]; gold: string[]; raw: FloraPalette };
}

/** The functions lent to the engine, none of which throws. */
export interface Lent {
  masks: ((x: number, y: number) => boolean | string)[];
  paint?: (kind: string, ink: string, numbers: Float64Array, seed: number, context: EngineContext) => string | { error: string };
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function ramp(steps: readonly string[]): Ramp {
  return (t) => steps[Math.round((t > 0 ? (t < 1 ? t : 1) : 0) * (steps.length - 1))]!;
}

function paletteInks(inks: EngineContext['inks']): PaletteInks {
  const blooms = inks.blooms.map(ramp);
  const n = blooms.length;
  return {
    bloom: (variant) => blooms[((Math.trunc(variant) % n) + n) % n]!,
    heart: ramp(inks.heart),
    leaf: ramp(inks.leaf),
    stem: ramp(inks.stem),
    gold: ramp(inks.gold),
    raw: inks.raw,
  };
}

/** A part from its kind, ink and numbers, laid out as engine/wasm/flora_part_data.hpp writes them. */
export function partOf(kind: string, ink: string, n: Float64Array): FlowerPart {
  let at = 0;
  const next = () => n[at++]!;
  const point = (): Point => [next(), next()];
  const line = (count = next()): Point[] => Array.from({ length: count }, point);
  const lines = (count = next()): Point[][] | undefined => (count < 0 ? undefined : Array.from({ length: count }, () => line()));
  const part: FlowerPart = { kind, outline: [], axis: [[0, 0], [0, 0]], size: next(), ink, variant: next(), shade: next() };
  if (next() === 1) part.open = true;
  part.axis = [point(), point()];
  if (next() === 1) part.eye = point();
  if (next() === 1) part.widths = [next(), next()];
  part.outline = line();
  const rib = next();
  if (rib >= 0) part.rib = line(rib);
  const veins = lines();
  if (veins) part.veins = veins;
  const cluster = lines();
  if (cluster) part.cluster = cluster;
  return part;
}

/** A mask's test as the engine calls it: true, false, or the failure's message. */
export function lendTest(contains: (x: number, y: number) => boolean): Lent['masks'][number] {
  return (x, y) => {
    try {
      return Boolean(contains(x, y));
    } catch (error) {
      return `flora: a mask's test failed: ${messageOf(error)}`;
    }
  };
}

/** A material's paint as the engine calls it per part: the ops as JSON, or the failure's message. */
export function lendPaint(name: string, paint: PaintFunction): NonNullable<Lent['paint']> {
  let made: { from: EngineContext; inks: PaletteInks } | undefined;
  return (kind, ink, numbers, seed, context) => {
    try {
      if (made?.from !== context) made = { from: context, inks: paletteInks(context.inks) };
      const part = partOf(kind, ink, numbers);
      const ops = paint(part, { rng: new Rng(seed), inks: made.inks, detail: context.detail, surface: context.surface });
      if (!Array.isArray(ops)) return { error: `flora: material "${name}" must paint a list of scene ops` };
      return JSON.stringify(ops);
    } catch (error) {
      return { error: `flora: material "${name}" failed to paint: ${messageOf(error)}` };
    }
  };
}
