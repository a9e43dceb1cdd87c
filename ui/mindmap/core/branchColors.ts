// Branch colours of the map: each branch of the root takes one colour of a
// fixed palette, or every branch the accent colour.

/** The ten branch colours, in the order branches take them. */
export const branchPalette: readonly string[] = [
  '#dd7878',
  '#ea76cb',
  '#8839ef',
  '#e64553',
  '#fe640b',
  '#df8e1d',
  '#40a02b',
  '#209fb5',
  '#1e66f5',
  '#7287fd',
];

/** The colour of a branch: the theme colour when colours are off or for the root (index below 0), else the palette's. */
export function branchColor(branchIndex: number, themeColor: string, colorful: boolean): string {
  if (!colorful || branchIndex < 0) return themeColor;
  return branchPalette[branchIndex % branchPalette.length]!;
}
