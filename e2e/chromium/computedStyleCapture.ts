// The map captured the way it was before the copy carried the page's rules:
// each element's computed style written onto its copy, by the capture library.
// The image tests draw both and compare them pixel by pixel.
import { toPng } from 'html-to-image';
import { carryThemeVariables, exportNodeFilter, pinEdges } from '../../ui/mindmap/export/copyLooks';

/**
 * The library writes each font size a fraction of a pixel smaller than
 * computed (to keep its fixed-width copies from wrapping); here a copy
 * takes the computed size as it is, in a form the library leaves alone.
 */
function exactFontSizes<T>(run: () => Promise<T>): Promise<T> {
  const native = window.getComputedStyle;
  window.getComputedStyle = (element: Element, pseudo?: string | null) => {
    const style = native.call(window, element, pseudo);
    return new Proxy(style, {
      get(target, key) {
        if (key === 'getPropertyValue') {
          return (name: string) => {
            const value = target.getPropertyValue(name);
            return name === 'font-size' && value.endsWith('px') ? `calc(${value})` : value;
          };
        }
        const value: unknown = Reflect.get(target, key, target);
        return typeof value === 'function' ? value.bind(target) : value;
      },
    });
  };
  return run().finally(() => (window.getComputedStyle = native));
}

/** The PNG of `area` (map units) of `viewport` at `pixelRatio`, each element carrying its whole computed style. */
export async function computedStylePng(
  viewport: HTMLElement,
  area: { x: number; y: number; width: number; height: number },
  background: string,
  pixelRatio: number,
): Promise<Blob> {
  // On the page itself: the library copies what it finds there. The test's page is closed after.
  pinEdges(viewport, viewport, area);
  carryThemeVariables(viewport, viewport);
  const url = await exactFontSizes(() =>
    toPng(viewport, {
      width: area.width,
      height: area.height,
      pixelRatio,
      backgroundColor: background,
      cacheBust: true,
      filter: exportNodeFilter,
      style: { width: `${area.width}px`, height: `${area.height}px`, transform: `translate(${-area.x}px, ${-area.y}px) scale(1)` },
    }),
  );
  return (await fetch(url)).blob();
}
