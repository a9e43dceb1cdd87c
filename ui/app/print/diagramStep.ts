// How printing turns csv and diagram blocks into HTML: the same step as the
// HTML and PDF exports.
import { inlineDiagramBlocks } from '../../conversion/inlineDiagramBlocks';
import type { DiagramStep } from './printArticle';

/** The diagram step of printed documents. */
export const printDiagramStep: DiagramStep = inlineDiagramBlocks;
