// The fifteen flower styles, read from the engine's own table so the
// interface and the engine agree; light enough for the start-up bundle.
import table from '../../engine/flowers/data/styles.json';
import type { FlowerStyleName } from './styleNames';

/** A ready combination of material, palette, surface, species and sprays. */
export interface FlowerStyle {
  material: string;
  palette: string;
  surface: string;
  flowers: string[];
  sprays: string[];
  density?: number;
  sway?: number;
}

/** The styles keyed by id, in the order of `STYLE_NAMES`. */
export const STYLES: Readonly<Record<FlowerStyleName, FlowerStyle>> = table;
