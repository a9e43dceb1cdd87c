// The one place where printing learns how csv and diagram blocks become
// HTML. Until the converter's step is wired here, blocks print as their code.
import type { DiagramStep } from './printArticle';

/** The diagram step of printed documents. */
export const printDiagramStep: DiagramStep = (markdown) => Promise.resolve(markdown);
