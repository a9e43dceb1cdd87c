/** The six layouts of a mind map. */
export const mindDirections = ['left', 'right', 'side', 'down', 'fishbone', 'radial'] as const;

/** A mind-map layout; "side" grows both ways, "down" is the top-down tree. */
export type MindDirection = (typeof mindDirections)[number];

/** True for a text that names one of the six layouts. */
export function isMindDirection(value: unknown): value is MindDirection {
  return typeof value === 'string' && (mindDirections as readonly string[]).includes(value);
}

/** True for the layouts that only the graph-canvas renderer draws: top-down, fishbone and radial. */
export function isStructuredDirection(direction: string): boolean {
  return direction === 'down' || direction === 'fishbone' || direction === 'radial';
}
