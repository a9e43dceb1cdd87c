// Top-level "csv" and "mermaid" code blocks of a document replaced by their
// table or drawing, for export and print: what the editor shows in their place.
import type { SyntaxNode } from '@lezer/common';
import { exportCsvTableHtml, htmlBlock } from './htmlBlocks';
import { applyEdits, decodeMarkdownString, parseMarkdownBlocks, type TextEdit } from './markdownText';

/** What drawing the blocks needs: the SVG of a diagram source, and the colours to draw it in. */
export interface DiagramDrawing {
  renderSvg(source: string): Promise<string>;
  themeStyle(): string;
}

/** A fenced code block at the top level of a document: its range, language word and content. */
interface FencedBlock {
  from: number;
  to: number;
  language: string;
  content: string;
}

/** The content of a fenced code block: its lines with the fence's indentation taken off, without the last line break. */
function fencedContent(node: SyntaxNode, text: string): string {
  const lineStart = text.lastIndexOf('\n', node.from - 1) + 1;
  const indent = node.from - lineStart;
  const open = node.firstChild;
  const bodyStart = text.indexOf('\n', open ? open.to : node.from);
  if (bodyStart < 0 || bodyStart >= node.to) return '';
  const close = node.lastChild;
  const closed = close !== null && close !== open && close.name === 'CodeMark';
  const bodyEnd = closed ? text.lastIndexOf('\n', close.from - 1) : node.to;
  if (bodyEnd <= bodyStart) return '';
  return text
    .slice(bodyStart + 1, bodyEnd)
    .split('\n')
    .map((line) => line.replace(new RegExp(`^ {0,${indent}}`), ''))
    .join('\n');
}

/** The fenced code blocks that are direct children of the document, in text order. */
function topLevelFences(text: string): FencedBlock[] {
  const blocks: FencedBlock[] = [];
  for (let node = parseMarkdownBlocks(text).topNode.firstChild; node; node = node.nextSibling) {
    if (node.name !== 'FencedCode') continue;
    const info = node.getChild('CodeInfo');
    const word = info ? decodeMarkdownString(text.slice(info.from, info.to)).split(/\s/)[0]! : '';
    blocks.push({ from: node.from, to: node.to, language: word.toLowerCase(), content: fencedContent(node, text) });
  }
  return blocks;
}

/** The HTML block of one code block, or null when it stays as code. */
async function blockHtml(block: FencedBlock, drawing: DiagramDrawing, style: () => string): Promise<string | null> {
  if (block.language === 'csv') {
    const table = exportCsvTableHtml(block.content);
    return table ? htmlBlock(table, 'ql-csv-block') : null;
  }
  try {
    return htmlBlock(await drawing.renderSvg(block.content), 'ql-mermaid-block', style());
  } catch {
    return null;
  }
}

/** Whether the line after the one holding `at` exists and holds more than blanks and tabs. */
function nextLineHasText(text: string, at: number): boolean {
  const lineEnd = text.indexOf('\n', at);
  if (lineEnd < 0) return false;
  const nextEnd = text.indexOf('\n', lineEnd + 1);
  return /[^ \t\r]/.test(text.slice(lineEnd + 1, nextEnd < 0 ? text.length : nextEnd));
}

/**
 * `markdown` with its top-level "csv" and "mermaid" code blocks replaced by
 * HTML blocks of their table or drawing, all drawn at once. A block without
 * rows, or a drawing that fails, stays as code. A block followed directly by
 * text gets a line break after it, so that the HTML block ends before the text.
 */
export async function replaceDiagramBlocks(markdown: string, drawing: DiagramDrawing): Promise<string> {
  const blocks = topLevelFences(markdown).filter((block) => block.language === 'csv' || block.language === 'mermaid');
  if (blocks.length === 0) return markdown;
  let style: string | undefined;
  const themeStyle = (): string => (style ??= drawing.themeStyle());
  const html = await Promise.all(blocks.map((block) => blockHtml(block, drawing, themeStyle)));
  const edits: TextEdit[] = [];
  blocks.forEach((block, k) => {
    const replacement = html[k];
    if (replacement === null || replacement === undefined) return;
    const insert = nextLineHasText(markdown, block.to) ? `${replacement}\n` : replacement;
    edits.push({ from: block.from, to: block.to, insert });
  });
  return applyEdits(markdown, edits);
}

