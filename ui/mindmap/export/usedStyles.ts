// Which computed style properties a capture has to copy. Copying every
// property of every element (some 400 each) is what makes a large map slow to
// capture and its SVG huge; a property that no element sets differently from
// an unstyled page looks the same when left out, since the copy is drawn
// without the page's style sheets.

/**
 * Elements whose computed style depends only on their tag, their classes and
 * those of their ancestors look alike: one of each such kind is read. The
 * kind is the parent's kind plus the element's tag and classes. What an
 * element sets in its own style attribute, such as a node's place, the copy
 * keeps with the attribute.
 */
function representatives(root: Element, keep: (element: Element) => boolean): Element[] {
  const kinds = new Map<string, number>();
  const found: Element[] = [];
  const stack: Array<[Element, number]> = [[root, -1]];
  while (stack.length > 0) {
    const [element, parentKind] = stack.pop()!;
    const key = `${parentKind} ${element.tagName} ${element.getAttribute('class') ?? ''}`;
    let kind = kinds.get(key);
    if (kind === undefined) {
      kind = kinds.size;
      kinds.set(key, kind);
      found.push(element);
    }
    // An SVG is copied as it is, without its inner elements' computed styles.
    if (element.namespaceURI === SVG_NS) continue;
    for (const child of element.children) if (keep(child)) stack.push([child, kind]);
  }
  return found;
}

const SVG_NS = 'http://www.w3.org/2000/svg';

/**
 * Properties an image never shows: how the page reacts to the pointer and
 * the keyboard, and how it animates or scrolls.
 */
const INTERACTION_ONLY =
  /^(-webkit-)?(cursor|pointer-events|user-select|user-drag|user-modify|touch-action|tap-highlight-color|will-change|caret(-.*)?|transition(-.*)?|animation(-.*)?|scroll-.*|overscroll-behavior.*|interactivity)$/;

/**
 * Logical properties (inline and block sizes, margins, borders, insets…):
 * each is another name of a physical one, which the copy carries anyway.
 */
const LOGICAL = /(^|-)(block|inline)(-|$)|^border-(start|end)-(start|end)-radius$/;

/** Properties whose unset value is the element's text colour. */
const FOLLOWS_COLOR = /^(border-(top|right|bottom|left)-color|outline-color|(column-|row-)?rule-color|text-decoration-color|text-emphasis-color|-webkit-text-(fill|stroke)-color)$/;

/** True for a property the captured copy needs: one an image can show, set apart from what its unset value gives. */
function differs(name: string, style: CSSStyleDeclaration, bare: CSSStyleDeclaration): boolean {
  const value = style.getPropertyValue(name);
  if (FOLLOWS_COLOR.test(name) && value === style.getPropertyValue('color')) return false;
  return value !== bare.getPropertyValue(name);
}

/**
 * The style properties whose computed value differs, on some element under
 * `root` (or on its ::before or ::after), from that of the same tag in an
 * empty page. Left out:
 * custom properties (their values are resolved into the others), what only
 * the pointer or an animation shows, and the logical twins of physical
 * properties. `keep` leaves out elements the capture skips.
 */
export function usedStyleProperties(root: HTMLElement, keep: (element: Element) => boolean = () => true): string[] {
  const names = Array.from(getComputedStyle(document.documentElement)).filter(
    (name) => !name.startsWith('--') && !INTERACTION_ONLY.test(name) && !LOGICAL.test(name),
  );
  const frame = document.createElement('iframe');
  frame.style.cssText = 'position:fixed;left:-10000px;top:0;width:10px;height:10px;visibility:hidden';
  frame.setAttribute('aria-hidden', 'true');
  document.body.appendChild(frame);
  try {
    const blank = frame.contentDocument!;
    const blankWindow = frame.contentWindow!;
    blank.open();
    blank.write('<!DOCTYPE html><html><body></body></html>');
    blank.close();
    const defaults = new Map<string, CSSStyleDeclaration>();
    const defaultsOf = (element: Element): CSSStyleDeclaration => {
      const key = `${element.namespaceURI} ${element.tagName}`;
      let style = defaults.get(key);
      if (!style) {
        const bare = blank.createElementNS(element.namespaceURI, element.tagName.toLowerCase());
        blank.body.appendChild(bare);
        style = blankWindow.getComputedStyle(bare);
        defaults.set(key, style);
      }
      return style;
    };
    const used = new Set<string>();
    const compare = (style: CSSStyleDeclaration, bare: CSSStyleDeclaration) => {
      for (const name of names) {
        if (!used.has(name) && differs(name, style, bare)) used.add(name);
      }
    };
    for (const element of representatives(root, keep)) {
      const bare = defaultsOf(element);
      compare(getComputedStyle(element), bare);
      for (const pseudo of ['::before', '::after']) {
        const style = getComputedStyle(element, pseudo);
        const content = style.getPropertyValue('content');
        if (content !== '' && content !== 'none' && content !== 'normal') compare(style, bare);
      }
    }
    return names.filter((name) => used.has(name));
  } finally {
    frame.remove();
  }
}
