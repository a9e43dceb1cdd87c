// The diagram and CSV blocks of a document drawn for export and print, with
// the page's diagram renderer.
import { renderMermaidSvg } from '../editor/diagramService';
import { replaceDiagramBlocks } from './diagramBlocks';
import { diagramThemeStyle } from './htmlBlocks';

/** `markdown` with its top-level "csv" and "mermaid" blocks as HTML tables and drawings (see `replaceDiagramBlocks`). */
export function inlineDiagramBlocks(markdown: string): Promise<string> {
  return replaceDiagramBlocks(markdown, { renderSvg: renderMermaidSvg, themeStyle: diagramThemeStyle });
}
