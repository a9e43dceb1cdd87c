// Draws mermaid diagram sources into SVG. The renderer loads on first use,
// at its strict security level; each distinct source is drawn once per page,
// and requests for a source being drawn share that drawing.

/** The one operation asked of the diagram renderer. */
export interface DiagramRendererModule {
  render(id: string, source: string): Promise<{ svg: string }>;
}

/** The hook through which other views draw diagrams. */
export interface DiagramRenderer {
  cached(source: string): string | undefined;
  renderInto(element: HTMLElement, source: string, errorClass: string): Promise<boolean>;
}

/**
 * Colours of a drawing, taken from the custom properties of the area it sits
 * in (the editor sets them from its theme), so one cached drawing follows
 * theme changes. Where a drawing is shown outside such an area, the
 * renderer's own default colours apply.
 */
const THEME_CSS = `
  text, .label, .nodeLabel, .edgeLabel, .cluster-label, .messageText, .noteText, text.actor > tspan { color: var(--mermaid-fg, #333); fill: var(--mermaid-fg, #333); }
  .node rect, .node circle, .node ellipse, .node polygon, .node path, .actor, .labelBox { fill: var(--mermaid-surface, #ececff); stroke: var(--mermaid-border, #9370db); }
  .cluster rect, .note, .activation0, .activation1, .activation2 { fill: var(--mermaid-surface-alt, #ffffde); stroke: var(--mermaid-border, #aaaa33); }
  .flowchart-link, .edgePath .path, .relation, .transition, .messageLine0, .messageLine1, .loopLine, .actor-line { stroke: var(--mermaid-line, #333); }
  .arrowheadPath, .arrowMarkerPath, marker[id] path { fill: var(--mermaid-line, #333); stroke: var(--mermaid-line, #333); }
  .edgeLabel, .edgeLabel p, .labelBkg { background-color: var(--mermaid-bg, #e8e8e8); }
  .edgeLabel rect { fill: var(--mermaid-bg, #e8e8e8); }
  .loopText, .loopText tspan, .labelText, .labelText tspan { fill: var(--mermaid-muted, #333); }
  .node.clickable rect, .node.clickable polygon { stroke: var(--mermaid-accent, #9370db); }
`;

/** The custom properties a drawing takes its colours from (each area that shows drawings sets them). */
export const DIAGRAM_COLOUR_VARIABLES = [
  '--mermaid-bg',
  '--mermaid-fg',
  '--mermaid-line',
  '--mermaid-muted',
  '--mermaid-surface',
  '--mermaid-surface-alt',
  '--mermaid-border',
  '--mermaid-accent',
] as const;

/**
 * Diagram kinds that would otherwise pick their own colourful theme and
 * inline colours that no style sheet reaches; with the classic look the
 * colours above apply to them too.
 */
const CLASSIC_KINDS = ['flowchart', 'swimlane', 'agentflow', 'sequence', 'class', 'state', 'er', 'requirement', 'usecase', 'venn'];

async function loadMermaid(): Promise<DiagramRendererModule> {
  const { default: mermaid } = await import('mermaid');
  const classic = Object.fromEntries(CLASSIC_KINDS.map((kind) => [kind, { theme: 'default', look: 'classic' }]));
  mermaid.initialize({
    ...classic,
    startOnLoad: false,
    securityLevel: 'strict',
    // Errors are reported in the diagram area, never drawn into the page.
    suppressErrorRendering: true,
    theme: 'default',
    look: 'classic',
    themeCSS: THEME_CSS,
  });
  return { render: (id, source) => mermaid.render(id, source) };
}

/** The render operations of one page over a renderer loader. */
export interface DiagramService {
  loadDiagramRenderer(): Promise<DiagramRendererModule>;
  renderMermaid(source: string): Promise<string>;
  renderMermaidSvg(source: string): Promise<string>;
  cachedMermaidSvg(source: string): string | undefined;
  renderMermaidInto(element: HTMLElement, source: string, errorClass: string): Promise<boolean>;
}

/** A render service with its own cache, counter and renderer loaded by `load` on first use. */
export function createDiagramService(load: () => Promise<DiagramRendererModule>): DiagramService {
  let rendererModule: Promise<DiagramRendererModule> | null = null;
  let diagramIdCounter = 0;
  const diagramSvgCache = new Map<string, string>();
  const diagramRendersInFlight = new Map<string, Promise<string>>();

  const loadDiagramRenderer = (): Promise<DiagramRendererModule> => (rendererModule ??= load());

  const renderMermaid = (source: string): Promise<string> => {
    const cached = diagramSvgCache.get(source);
    if (cached !== undefined) return Promise.resolve(cached);
    const inFlight = diagramRendersInFlight.get(source);
    if (inFlight) return inFlight;
    const n = diagramIdCounter++;
    const drawing = loadDiagramRenderer()
      .then((module) => module.render(`mmd${n}-`, source))
      .then(({ svg }) => {
        diagramSvgCache.set(source, svg);
        return svg;
      })
      .finally(() => diagramRendersInFlight.delete(source));
    diagramRendersInFlight.set(source, drawing);
    return drawing;
  };

  const renderMermaidInto = async (element: HTMLElement, source: string, errorClass: string): Promise<boolean> => {
    const trimmed = source.trim();
    if (!trimmed) {
      element.textContent = '';
      return false;
    }
    const cached = diagramSvgCache.get(trimmed);
    if (cached !== undefined) {
      element.innerHTML = cached;
      return true;
    }
    element.textContent = '⏳';
    try {
      element.innerHTML = await renderMermaid(trimmed);
      return true;
    } catch (error) {
      element.classList.add(errorClass);
      element.textContent = error instanceof Error ? error.message : String(error);
      return false;
    }
  };

  return {
    loadDiagramRenderer,
    renderMermaid,
    renderMermaidSvg: (source) => renderMermaid(source.trim()),
    cachedMermaidSvg: (source) => diagramSvgCache.get(source.trim()),
    renderMermaidInto,
  };
}

const pageService = createDiagramService(loadMermaid);

/** The page's renderer module, loaded by the first call. */
export const loadDiagramRenderer = pageService.loadDiagramRenderer;
/** The SVG of a diagram source (used as given), drawn once per source per page. */
export const renderMermaid = pageService.renderMermaid;
/** The SVG of the trimmed source. */
export const renderMermaidSvg = pageService.renderMermaidSvg;
/** The cached SVG of the trimmed source, or undefined. */
export const cachedMermaidSvg = pageService.cachedMermaidSvg;
/** Draws a source into an element ("⏳" while drawing, the message on failure); never rejects. */
export const renderMermaidInto = pageService.renderMermaidInto;

/** The hook installed at start-up for the map's node blocks. */
export const diagramRenderer: DiagramRenderer = { cached: cachedMermaidSvg, renderInto: renderMermaidInto };
