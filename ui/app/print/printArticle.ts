// The printed form of a document: csv and diagram blocks drawn, the rest
// rendered by the engine with raw HTML kept, sanitised, its style rules
// confined to the print root, with image sizes as attributes and local
// images at addresses the page can load.
import { documentHtml } from '../../document';
import { moveImageSizeToAttributes } from '../../editor/htmlFragment';
import { resolveImageSrc } from '../../editor/imageSrc';
import { printDiagramStep } from './diagramStep';
import { sanitizedFragment } from './sanitize';
import { scopeStyleElements } from './scopeStyles';

/** Turns the top-level csv and diagram code blocks of Markdown into HTML blocks. */
export type DiagramStep = (markdown: string) => Promise<string>;

/** What the printed article is built with; tests pass their own. */
export interface PrintArticleSteps {
  inlineDiagrams: DiagramStep;
  resolveImage: (source: string) => string | null;
}

const defaultSteps: PrintArticleSteps = { inlineDiagrams: printDiagramStep, resolveImage: resolveImageSrc };

/** The document `markdown` as an article element "print-doc", safe to put into this page. */
export async function documentPrintArticle(markdown: string, steps: Partial<PrintArticleSteps> = {}): Promise<HTMLElement> {
  const { inlineDiagrams, resolveImage } = { ...defaultSteps, ...steps };
  const withDiagrams = await inlineDiagrams(markdown);
  // Image sizes move first: the alt ranges point into the engine's HTML as written.
  const html = moveImageSizeToAttributes(documentHtml(withDiagrams, true));
  const article = document.createElement('article');
  article.className = 'print-doc';
  article.append(sanitizedFragment(html));
  // A drawing's style rules apply to the printed article only, never to the window around it.
  scopeStyleElements(article, '#print-root');
  for (const image of article.querySelectorAll('img[src]')) {
    const source = image.getAttribute('src')!;
    const resolved = resolveImage(source);
    if (resolved !== null && resolved !== source) image.setAttribute('src', resolved);
  }
  return article;
}
