// The garden in its vector form for the map's image export: the page shows
// a raster of the garden, and a capture swaps in its SVG for its time.

const vectors = new WeakMap<Element, () => Promise<string | null>>();

/** Says how the garden image `image` gets its SVG; null forgets it. */
export function setGardenVector(image: Element, vector: (() => Promise<string | null>) | null): void {
  if (vector) vectors.set(image, vector);
  else vectors.delete(image);
}

/**
 * Runs `run` with the garden image under `viewport` (when one is shown)
 * showing its SVG, then shows the raster again, also after a failure.
 */
export async function withVectorGarden<T>(viewport: ParentNode, run: () => Promise<T>): Promise<T> {
  const image = viewport.querySelector<HTMLImageElement>('img.rf-garden');
  const vector = image ? vectors.get(image) : undefined;
  const svg = vector ? await vector() : null;
  const raster = image?.getAttribute('src');
  if (!image || !svg || !raster) return run();
  image.setAttribute('src', svg);
  try {
    await image.decode?.().catch(() => {});
    return await run();
  } finally {
    // A newer garden shown meanwhile keeps its own source.
    if (image.getAttribute('src') === svg) image.setAttribute('src', raster);
  }
}
