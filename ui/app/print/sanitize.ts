// Document HTML made safe for the page that holds the host bridge: only what
// an HTML or SVG document may show survives (no scripts, handlers, script
// addresses, frames, objects, forms or refreshes). Diagram labels need
// `foreignObject`; a style element is kept only inside an SVG drawing,
// where the diagram's own rules live.
import createDOMPurify, { type Config, type DOMPurify } from 'dompurify';

let purifier: DOMPurify | null = null;

function pagePurifier(): DOMPurify {
  if (purifier) return purifier;
  const made = createDOMPurify(window);
  made.addHook('uponSanitizeElement', (node, data) => {
    if (data.tagName === 'style' && !(node.parentElement?.closest('svg'))) node.parentNode?.removeChild(node);
  });
  purifier = made;
  return made;
}

const CONFIG: Config = {
  USE_PROFILES: { html: true, svg: true },
  ADD_TAGS: ['foreignObject'],
  // Diagram labels are HTML inside the drawing.
  HTML_INTEGRATION_POINTS: { 'annotation-xml': true, foreignobject: true },
  FORBID_TAGS: ['form', 'button', 'textarea', 'select'],
  FORBID_ATTR: ['formaction', 'action'],
};

/** The safe part of `html` as a fragment of this page. */
export function sanitizedFragment(html: string): DocumentFragment {
  return pagePurifier().sanitize(html, { ...CONFIG, RETURN_DOM_FRAGMENT: true }) ?? document.createDocumentFragment();
}
