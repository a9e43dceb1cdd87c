// What both flower effects beside the text share: the document's name in
// their seeds and the system's wish for reduced motion.

/** The document's name in flower seeds: its path, or "untitled" while it has none. */
export function floraDocName(filePath: string | null): string {
  return filePath ?? 'untitled';
}

/** True when the system asks for reduced motion: flowers then appear finished at once. */
export function prefersReducedMotion(): boolean {
  return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
}
