// The flower engine for the interface and its workers. Importing this loads
// the engine module (top-level await): the interface reaches it by import()
// on first use, the workers statically.
export { flora, drawScene, toSVG, svgDataURL } from './art';
export {
  SPECIES,
  SPECIES_NAMES,
  PALETTES,
  MATERIALS,
  MATERIAL_NAMES,
  SURFACES,
  SPRAY_NAMES,
  resolveSpecies,
  inventSpecies,
  hybrid,
  paletteFrom,
} from './catalogue';
export { STYLES } from './styles';
export { STYLE_NAMES } from './styleNames';
export { Rng, hashString } from './random';
export { rect, ellipse, polygon, subtract, mask, keepOut } from './regions';
export type { FloraArt, FloraOptions, FloraStats, SvgOptions } from './art';
export type { FloraScene, SceneOp, Paint, Subpath, Point } from './scene';
export type { FloraRegion, Bounds } from './regions';
export type { FlowerPart, PaintContext, PaletteInks, PaintFunction, Ramp } from './lent';
export type { FlowerSpecies, FloraPalette, FloraSurface, FloraMaterial } from './catalogue';
