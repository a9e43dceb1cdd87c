/** The ids of the fifteen flower styles, in the order menus and lists show them. */
export const STYLE_NAMES = [
  'delft',
  'tovrel',
  'minhwa',
  'najeon',
  'illuminated',
  'cathedral',
  'cloisonne',
  'herbarium',
  'sampler',
  'paperGarden',
  'nightGarden',
  'ukiyo',
  'risograph',
  'goryeo',
  'sketch',
] as const;

/** The id of one flower style. */
export type FlowerStyleName = (typeof STYLE_NAMES)[number];

/** True for a text that names one of the fifteen styles. */
export function isFlowerStyleName(value: unknown): value is FlowerStyleName {
  return typeof value === 'string' && (STYLE_NAMES as readonly string[]).includes(value);
}
