/** A Markdown outline of `nodes` mind-map nodes; the same text for the same count. */
export function generateOutline(nodes: number): string;
