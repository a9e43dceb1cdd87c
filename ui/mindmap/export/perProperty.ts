// The capture library copies an element's computed style wholesale when the
// engine serialises computed styles (WebKit does, Chromium does not), and
// then ignores its list of properties: some 400 properties per element, which
// makes a large map's capture slow and its SVG huge. While `run` works,
// computed styles read as having no text, so every engine copies the listed
// properties one by one.

function withoutText(style: CSSStyleDeclaration): CSSStyleDeclaration {
  return new Proxy(style, {
    get(target, key) {
      if (key === 'cssText') return '';
      const value: unknown = Reflect.get(target, key, target);
      return typeof value === 'function' ? value.bind(target) : value;
    },
  });
}

/** Runs `run` with computed styles that have no text, when the engine gives them one; the page's own reader comes back after. */
export async function copyingPropertyByProperty<T>(run: () => Promise<T>): Promise<T> {
  if (getComputedStyle(document.documentElement).cssText === '') return run();
  const native = window.getComputedStyle;
  window.getComputedStyle = (element: Element, pseudo?: string | null) => withoutText(native.call(window, element, pseudo));
  try {
    return await run();
  } finally {
    window.getComputedStyle = native;
  }
}
