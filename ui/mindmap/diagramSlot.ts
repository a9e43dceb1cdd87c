// The one place where map node content finds the diagram renderer. The slot
// starts empty and is filled once at start-up; while it is empty, diagram
// blocks show as code.
import { installDiagramCache } from '../document';
import type { DiagramRenderer } from '../editor/diagramService';

let installed: DiagramRenderer | null = null;

/** Installs the diagram renderer that node content draws with. */
export function setMermaidRenderer(hook: DiagramRenderer): void {
  installed = hook;
  installDiagramCache(hook);
}

const PENDING = '.ql-mermaid[data-ql-src]';

/** What `renderPendingMermaid` needs of an element: DOM elements qualify. */
export interface DiagramHost {
  querySelectorAll(selector: string): Iterable<Element> | ArrayLike<Element>;
}

/**
 * Draws every diagram placeholder inside `element`, each once. Resolves to
 * true when at least one drawing succeeded, false when there was nothing to
 * draw or no renderer is installed.
 */
export async function renderPendingMermaid(element: DiagramHost | null | undefined): Promise<boolean> {
  const hook = installed;
  if (!element || !hook) return false;
  const pending = Array.from(element.querySelectorAll(PENDING));
  if (pending.length === 0) return false;
  const drawn = await Promise.all(
    pending.map((placeholder) => {
      const source = placeholder.getAttribute('data-ql-src') ?? '';
      placeholder.removeAttribute('data-ql-src');
      return hook.renderInto(placeholder as HTMLElement, source, 'ql-mermaid-error').catch(() => false);
    }),
  );
  return drawn.some(Boolean);
}

/**
 * Draws the diagram placeholders inside `element`, then calls `settled` once
 * every one is drawn or shows its error: the element changed size. Calls
 * nothing when there was nothing to draw.
 */
export async function drawPendingDiagrams(element: DiagramHost | null | undefined, settled: () => void): Promise<void> {
  if (!element || !installed || Array.from(element.querySelectorAll(PENDING)).length === 0) return;
  await renderPendingMermaid(element);
  settled();
}
