// Whether a document's map is drawn as a garden.
import { readMindmapFlora, readMindmapType } from '../../document';

/** The document's own `mindmap_flora` line, else a legacy "flora" direction, else the `mindFlora` setting. */
export function flowerModeOf(frontmatter: string | null, mindFlora: boolean): boolean {
  const own = readMindmapFlora(frontmatter);
  if (own !== null) return own;
  if (readMindmapType(frontmatter) === 'flora') return true;
  return mindFlora;
}
