// The engine's tables as JavaScript values: species, palettes, surfaces,
// materials, sprays; and the species and palette operations.
import palettes from '../../engine/flowers/data/palettes.json';
import sprays from '../../engine/flowers/data/sprays.json';
import surfaces from '../../engine/flowers/data/surfaces.json';
import { engine, unwrap } from './engine';
import type { PaintFunction } from './lent';
import type { Rng } from './random';
import type { Paint } from './scene';

/** A flower species as the engine's table writes it (lengths relative to the flower radius). */
export interface FlowerSpecies {
  name: string;
  korean: string;
  leaf: string;
  tilt: [number, number];
  calyx?: { sepals: number; length: number; tube: number };
  whorls: Record<string, unknown>[];
  heart: { type: string; count: number; length: number; radius: number; dome: number };
}

export interface FloraPalette {
  blooms: string[];
  leaf: string;
  stem: string;
  heart: string;
  gold: string;
}

export interface FloraSurface {
  name: string;
  background: Paint | null;
  base: string;
}

/**
 * A material: the table's painting stays inside the engine; a caller's own
 * record brings its `paint`, which the engine calls for every part.
 */
export interface FloraMaterial {
  name: string;
  korean: string;
  /** The surface id used when a drawing names none. */
  surface: string;
  paint?: PaintFunction;
}

const speciesList = JSON.parse(engine.speciesTable()) as FlowerSpecies[];

/** The built-in species by id. */
export const SPECIES: Readonly<Record<string, FlowerSpecies>> = Object.fromEntries(speciesList.map((s) => [s.name, s]));
/** The built-in species ids in table order. */
export const SPECIES_NAMES: readonly string[] = speciesList.map((s) => s.name);
/** The named palettes. */
export const PALETTES: Readonly<Record<string, FloraPalette>> = palettes;
/** The surfaces by id. */
export const SURFACES: Readonly<Record<string, FloraSurface>> = Object.fromEntries(
  Object.entries(surfaces).map(([name, s]) => [name, { name, ...(s as Omit<FloraSurface, 'name'>) }]),
);
const materialList = engine.materialTable();
/** The materials by id. */
export const MATERIALS: Readonly<Record<string, FloraMaterial>> = Object.fromEntries(materialList.map((m) => [m.name, m]));
/** The material ids in their documented order. */
export const MATERIAL_NAMES: readonly string[] = materialList.map((m) => m.name);
/** The spray ids in table order. */
export const SPRAY_NAMES: readonly string[] = sprays.names;

/** A record unchanged, or the built-in species of that id. */
export function resolveSpecies(value: string | FlowerSpecies): FlowerSpecies {
  if (typeof value !== 'string') return value;
  const found = SPECIES[value];
  if (!found) throw new Error(`flora: unknown species "${value}". Known: ${SPECIES_NAMES.join(', ')}`);
  return found;
}

/** A species between a and b (t = 0: a), named "a×b" unless a name is given. */
export function hybrid(a: string | FlowerSpecies, b: string | FlowerSpecies, t = 0.5, name?: string): FlowerSpecies {
  const ref = (s: string | FlowerSpecies): [string, string] => (typeof s === 'string' ? [s, ''] : ['', JSON.stringify(s)]);
  const made = unwrap(engine.hybridOf(...ref(a), ...ref(b), t, name ?? '', name !== undefined));
  return JSON.parse(made.json) as FlowerSpecies;
}

/** A hybrid of two built-in species picked by `rng`, at a random blend. */
export function inventSpecies(rng: Rng): FlowerSpecies {
  const first = rng.pick(SPECIES_NAMES)!;
  const second = rng.pick(SPECIES_NAMES)!;
  return hybrid(first, second, rng.range(0.25, 0.75));
}

/** A palette grown from one colour: lighter and darker neighbours, leaf, stem and heart from its hue. */
export function paletteFrom(colour: string): FloraPalette {
  return JSON.parse(unwrap(engine.paletteFrom(colour)).json) as FloraPalette;
}
