import { backgroundEffects, type BackgroundEffect } from '../../effects/effectSettings';
import { isFlowerStyleName, type FlowerStyleName } from '../../flowers/styleNames';
import { isMindDirection, isStructuredDirection, type MindDirection } from '../../mindmap/directions';
import type { ThemeMode } from '../../themes/tokens';
import type { ChoiceSettingName } from './keys';
import { readStored, writeStored } from './storage';

/** The accent colour until the user picks one. */
export const defaultThemeColor = '#4a7cf0';

/** The accent colours offered as swatches, in the Theme menu and in the settings dialog. */
export const accentSwatches = ['#4a7cf0', '#16a34a', '#e11d48', '#9333ea', '#f59e0b', '#0891b2', '#334155'] as const;

/** The window materials, in the order of their choices. */
export const windowMaterials = ['none', 'mica', 'acrylic', 'blur', 'tabbed'] as const;

export type WindowMaterial = (typeof windowMaterials)[number];
export type MindRenderer = 'canvas' | 'treeWidget';
export type CheckboxShape = 'circle' | 'square' | 'rounded';
export type EdgeShape = 'step' | 'curve' | 'straight';
export type NodeFill = 'tint' | 'solid' | 'outline';
export type LineEnding = 'auto' | 'lf' | 'crlf';
export type StartMode = 'editor' | 'mindmap';
export type WindowMode = 'single' | 'window' | 'tab';

/** The value type of each choice setting. */
export interface ChoiceValues {
  themeColor: string;
  mindDirection: MindDirection;
  mindRenderer: MindRenderer;
  editorTheme: string;
  editorThemeMode: ThemeMode;
  checkboxShape: CheckboxShape;
  mindEdgeShape: EdgeShape;
  structuredNodeFill: NodeFill;
  structuredEdgeShape: EdgeShape;
  imageSaveDir: string;
  lineEnding: LineEnding;
  startMode: StartMode;
  windowMode: WindowMode;
  bgEffect: BackgroundEffect;
  bgFloraStyle: FlowerStyleName;
  windowMaterial: WindowMaterial;
}

/** The renderers' display names, the same in every language (renderer switch and settings texts). */
export const mindRendererNames: Readonly<Record<MindRenderer, string>> = {
  canvas: 'Canvas',
  treeWidget: 'Tree',
};

const HEX_COLOUR = /^#[0-9a-fA-F]{6}$/;

function oneOf<T extends string>(values: readonly T[]): (text: string) => text is T {
  return (text): text is T => (values as readonly string[]).includes(text);
}

interface ChoiceRule<T extends string> {
  readonly def: T;
  /** Whether a stored text is read as it stands (case-sensitive). */
  readonly accepts: (text: string) => boolean;
}

type ChoiceRules = { readonly [K in ChoiceSettingName]: ChoiceRule<ChoiceValues[K]> };

const choiceRules: ChoiceRules = {
  themeColor: { def: defaultThemeColor, accepts: (text) => HEX_COLOUR.test(text) },
  mindDirection: { def: 'side', accepts: isMindDirection },
  mindRenderer: { def: 'canvas', accepts: oneOf(['canvas', 'treeWidget']) },
  editorTheme: { def: 'default', accepts: (text) => text !== '' },
  editorThemeMode: { def: 'light', accepts: oneOf(['light', 'dark']) },
  checkboxShape: { def: 'circle', accepts: oneOf(['circle', 'square', 'rounded']) },
  mindEdgeShape: { def: 'curve', accepts: oneOf(['step', 'curve', 'straight']) },
  structuredNodeFill: { def: 'tint', accepts: oneOf(['tint', 'solid', 'outline']) },
  structuredEdgeShape: { def: 'step', accepts: oneOf(['step', 'curve', 'straight']) },
  imageSaveDir: { def: 'assets', accepts: () => true },
  lineEnding: { def: 'auto', accepts: oneOf(['auto', 'lf', 'crlf']) },
  startMode: { def: 'editor', accepts: oneOf(['editor', 'mindmap']) },
  windowMode: { def: 'window', accepts: oneOf(['single', 'window', 'tab']) },
  bgEffect: { def: 'none', accepts: oneOf(backgroundEffects) },
  bgFloraStyle: { def: 'tovrel', accepts: isFlowerStyleName },
  windowMaterial: { def: 'none', accepts: oneOf(windowMaterials) },
};

/** The default of a choice setting, before any older key is consulted. */
export function choiceDefault<K extends ChoiceSettingName>(name: K): ChoiceValues[K] {
  return choiceRules[name].def;
}

function fallback<K extends ChoiceSettingName>(name: K): ChoiceValues[K] {
  // A window mode never chosen follows the older on/off key of several windows.
  if (name === 'windowMode' && readStored('multiWindow') === 'false') return 'single' as ChoiceValues[K];
  return choiceRules[name].def;
}

/** A choice setting's value: the stored text when it is allowed, else the default. */
export function readChoice<K extends ChoiceSettingName>(name: K): ChoiceValues[K] {
  const stored = readStored(name);
  const rule = choiceRules[name];
  return stored !== null && rule.accepts(stored) ? (stored as ChoiceValues[K]) : fallback(name);
}

/** Choices that a foreign value would turn into their default when written. */
const normalisedOnWrite: ReadonlySet<ChoiceSettingName> = new Set(['bgEffect', 'bgFloraStyle', 'windowMaterial']);

/**
 * Stores a choice and returns the value the store field takes. An effect, flower
 * style or material outside its list is stored as the default; other values are
 * stored as passed.
 */
export function writeChoice<K extends Exclude<ChoiceSettingName, 'themeColor'>>(
  name: K,
  value: ChoiceValues[K],
): ChoiceValues[K] {
  const rule = choiceRules[name];
  const written = normalisedOnWrite.has(name) && !rule.accepts(value) ? rule.def : value;
  writeStored(name, written);
  return written;
}

/** Stores an accent colour given as "#" and six hexadecimal digits; any other text is ignored (null). */
export function writeThemeColor(value: string): string | null {
  if (!HEX_COLOUR.test(value)) return null;
  writeStored('themeColor', value);
  return value;
}

/** The renderer a map uses: the graph canvas for the structured layouts, else the chosen one. */
export function resolveMindRenderer(renderer: MindRenderer, direction: string): MindRenderer {
  return isStructuredDirection(direction) ? 'canvas' : renderer;
}
