// What the copy of the graph canvas carries that the page's rules alone do
// not give it: the edges' looks and extent, and the theme variables that sit
// above the map on the page. Also used by the image tests' reference capture.
import { DIAGRAM_COLOUR_VARIABLES } from '../../editor/diagramService';
import { LEFT_OUT_CLASSES } from './capturedCopy';

/** The root variables the captured copy carries, since the image has no page around it. */
export const CAPTURED_ROOT_VARIABLES = ['--accent', '--ed-check-radius'] as const;

/** False for the parts of the canvas that belong to the screen only: connection handles and fold toggles. */
export function exportNodeFilter(node: HTMLElement): boolean {
  const classes = node.classList;
  return !classes || !LEFT_OUT_CLASSES.some((name) => classes.contains(name));
}

const EDGE_PATHS = '.react-flow__edge-path';
const EDGE_LAYERS = '.react-flow__edges > svg';

/**
 * Pins the edges of `to`, a copy of `from` (or `from` itself), to the export
 * area: each path's computed colour, width and fill from `from` written
 * inline, each edge SVG drawn over the area so nothing is clipped. All is read
 * before anything is written, so the page works out its styles once.
 */
export function pinEdges(from: Element, to: Element, area: { x: number; y: number; width: number; height: number }): void {
  const looks = Array.from(from.querySelectorAll<SVGPathElement>(EDGE_PATHS), (path) => {
    const computed = getComputedStyle(path);
    return [computed.stroke, computed.strokeWidth, computed.fill] as const;
  });
  to.querySelectorAll<SVGPathElement>(EDGE_PATHS).forEach((path, i) => {
    const look = looks[i];
    if (!look) return;
    [path.style.stroke, path.style.strokeWidth, path.style.fill] = look;
  });
  fitEdgeDrawings(to, area);
}

/** Draws each edge SVG of `to` over the whole area, so that nothing is clipped. */
export function fitEdgeDrawings(to: Element, area: { x: number; y: number; width: number; height: number }): void {
  for (const svg of to.querySelectorAll<SVGSVGElement>(EDGE_LAYERS)) {
    svg.setAttribute('viewBox', `${area.x} ${area.y} ${area.width} ${area.height}`);
    svg.setAttribute('width', String(area.width));
    svg.setAttribute('height', String(area.height));
    svg.style.left = `${area.x}px`;
    svg.style.top = `${area.y}px`;
  }
}

/** Sets the variables `names` of `from`'s computed style on `element`'s own style. */
function carryVariables(element: HTMLElement, from: CSSStyleDeclaration, names: readonly string[]): void {
  for (const name of names) {
    const value = from.getPropertyValue(name).trim();
    if (value) element.style.setProperty(name, value);
  }
}

/** Sets the page root's theme variables on `to`. */
export function carryRootVariables(to: HTMLElement): void {
  carryVariables(to, getComputedStyle(document.documentElement), CAPTURED_ROOT_VARIABLES);
}

/**
 * Sets on `to`, a copy of the viewport `from` (or `from` itself), the page
 * root's theme variables, and on each of its diagrams that diagram's colour
 * variables on the page: a drawing's own style rules read them wherever its
 * copy is drawn.
 */
export function carryThemeVariables(from: HTMLElement, to: HTMLElement): void {
  carryRootVariables(to);
  const diagrams = Array.from(from.querySelectorAll<HTMLElement>('.ql-mermaid'), (diagram) => getComputedStyle(diagram));
  to.querySelectorAll<HTMLElement>('.ql-mermaid').forEach((diagram, i) => {
    if (diagrams[i]) carryVariables(diagram, diagrams[i], DIAGRAM_COLOUR_VARIABLES);
  });
}
