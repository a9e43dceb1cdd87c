// The copy of the map an image is made of: the viewport cloned once, without
// the screen-only parts, inside stand-ins for its ancestors, with the page's
// style rules carried once. The copy lays itself out and draws as the page
// does, so no element needs its computed style written out.

const SVG_NS = 'http://www.w3.org/2000/svg';

/** The screen-only parts of the canvas the image leaves out: connection handles and fold toggles. */
export const LEFT_OUT_CLASSES = ['react-flow__handle', 'rf-mind-toggle'] as const;

/**
 * The inherited properties an image can show. The copy has no page around
 * it, so the viewport's parent passes on what it would inherit there.
 */
export const INHERITED_PROPERTIES = [
  'color',
  'color-scheme',
  'font-family',
  'font-size',
  'font-style',
  'font-weight',
  'font-stretch',
  'font-kerning',
  'font-optical-sizing',
  'font-feature-settings',
  'font-variation-settings',
  'font-variant-caps',
  'font-variant-east-asian',
  'font-variant-ligatures',
  'font-variant-numeric',
  'font-variant-position',
  'font-synthesis-weight',
  'font-synthesis-style',
  'font-synthesis-small-caps',
  'line-height',
  'letter-spacing',
  'word-spacing',
  'text-align',
  'text-align-last',
  'text-indent',
  'text-transform',
  'text-shadow',
  'text-rendering',
  'text-underline-position',
  'text-underline-offset',
  'text-decoration-skip-ink',
  'text-emphasis-style',
  'text-emphasis-color',
  'text-emphasis-position',
  'text-orientation',
  'white-space-collapse',
  'text-wrap-mode',
  'white-space',
  'word-break',
  'overflow-wrap',
  'line-break',
  'hyphens',
  'tab-size',
  'direction',
  'writing-mode',
  'visibility',
  'list-style-type',
  'list-style-position',
  'list-style-image',
  'quotes',
  'border-collapse',
  'border-spacing',
  'caption-side',
  'empty-cells',
  'image-rendering',
  'accent-color',
  'paint-order',
  'fill',
  'fill-opacity',
  'fill-rule',
  'stroke',
  'stroke-width',
  'stroke-opacity',
  'stroke-linecap',
  'stroke-linejoin',
  'stroke-miterlimit',
  'stroke-dasharray',
  'stroke-dashoffset',
  'shape-rendering',
  'clip-rule',
  '-webkit-font-smoothing',
  '-webkit-text-fill-color',
  '-webkit-text-stroke-color',
  '-webkit-text-stroke-width',
  '-webkit-text-security',
] as const;

/** Inherited colours that follow the text colour unless set apart from it. */
const FOLLOWS_COLOR: ReadonlySet<string> = new Set(['text-emphasis-color', '-webkit-text-fill-color', '-webkit-text-stroke-color']);

/** The style text that makes an ancestor's stand-in draw nothing and take no room, while its classes still let rules match. */
const STAND_IN_STYLE = 'display: contents';
/** Pseudo-elements of the stand-ins would draw; the originals' draw outside the map. */
const STAND_IN_ATTRIBUTE = 'data-capture-stand-in';
const STAND_IN_RULE = `[${STAND_IN_ATTRIBUTE}]::before, [${STAND_IN_ATTRIBUTE}]::after { content: none !important; }`;

/** What the copy shows: the area in map units, and what lies under the map. */
export interface CopyRequest {
  area: { x: number; y: number; width: number; height: number };
  background: string;
  /** The page's style rules, carried once in the image. */
  css: string;
}

const VARIABLE = /--[\w-]+(?=\s*:)/g;

/**
 * The custom properties `from` may hold: those it lists (not every engine
 * lists them) and those the page's rules or the ancestors' own styles set.
 */
function variableNames(from: CSSStyleDeclaration, css: string, ancestors: readonly Element[]): Set<string> {
  const names = new Set<string>();
  for (let i = 0; i < from.length; i++) if (from.item(i).startsWith('--')) names.add(from.item(i));
  for (const source of [css, ...ancestors.map((element) => element.getAttribute('style') ?? '')]) {
    for (const name of source.match(VARIABLE) ?? []) names.add(name);
  }
  return names;
}

/** The stand-in's style text carrying every custom property and inherited property of `from`. */
function inheritedStyle(from: CSSStyleDeclaration, variables: Iterable<string>): string {
  const parts = [STAND_IN_STYLE];
  for (const name of variables) {
    // An unset variable reads empty; written empty it would be set, and its users' fallbacks would no longer apply.
    const value = from.getPropertyValue(name).trim();
    if (value !== '') parts.push(`${name}: ${value}`);
  }
  const color = from.getPropertyValue('color');
  for (const name of INHERITED_PROPERTIES) {
    const value = from.getPropertyValue(name);
    // Read back as the text colour they follow, these would pin it for every element inside.
    if (value !== '' && !(FOLLOWS_COLOR.has(name) && value === color)) parts.push(`${name}: ${value}`);
  }
  return parts.join('; ');
}

/**
 * Bare copies of the viewport's ancestors below the body, outermost first,
 * each holding the next: rules that reach the map through an ancestor's
 * classes match the copy too. The innermost carries what the viewport
 * inherits on the page. Null when the viewport has no ancestor below the body.
 */
function ancestorStandIns(viewport: Element, css: string): { outer: Element; inner: Element } | null {
  const ancestors: Element[] = [];
  for (let ancestor = viewport.parentElement; ancestor; ancestor = ancestor.parentElement) ancestors.push(ancestor);
  let outer: Element | null = null;
  let inner: Element | null = null;
  for (const ancestor of ancestors) {
    if (ancestor === document.body || ancestor === document.documentElement) break;
    const standIn = ancestor.cloneNode(false) as Element;
    const style = getComputedStyle(ancestor);
    standIn.setAttribute('style', inner ? STAND_IN_STYLE : inheritedStyle(style, variableNames(style, css, ancestors)));
    standIn.setAttribute(STAND_IN_ATTRIBUTE, '');
    if (outer) standIn.appendChild(outer);
    else inner = standIn;
    outer = standIn;
  }
  return outer && inner ? { outer, inner } : null;
}

/**
 * The image as an SVG element: the page's rules once, then the viewport
 * cloned once (or `made`, a copy of it made otherwise) without its screen-only parts, sized to the area and moved so
 * that the area's corner is the image's corner at zoom 1, on the background;
 * and that copy of the viewport.
 */
export function buildFlowSvg(viewport: HTMLElement, request: CopyRequest, made?: HTMLElement): { svg: SVGSVGElement; copy: HTMLElement } {
  const { area, background, css } = request;
  const copy = made ?? (viewport.cloneNode(true) as HTMLElement);
  for (const part of copy.querySelectorAll(LEFT_OUT_CLASSES.map((name) => `.${name}`).join(', '))) part.remove();
  copy.style.backgroundColor = background;
  copy.style.width = `${area.width}px`;
  copy.style.height = `${area.height}px`;
  copy.style.transform = `translate(${-area.x}px, ${-area.y}px) scale(1)`;

  const svg = document.createElementNS(SVG_NS, 'svg');
  svg.setAttribute('width', String(area.width));
  svg.setAttribute('height', String(area.height));
  svg.setAttribute('viewBox', `0 0 ${area.width} ${area.height}`);
  const style = document.createElementNS(SVG_NS, 'style');
  style.textContent = `${css}\n${STAND_IN_RULE}`;
  const foreign = document.createElementNS(SVG_NS, 'foreignObject');
  for (const [name, value] of [['x', '0'], ['y', '0'], ['width', '100%'], ['height', '100%']] as const) foreign.setAttribute(name, value);
  const standIns = ancestorStandIns(viewport, css);
  if (standIns) {
    standIns.inner.appendChild(copy);
    foreign.appendChild(standIns.outer);
  } else {
    foreign.appendChild(copy);
  }
  svg.append(style, foreign);
  return { svg, copy };
}
