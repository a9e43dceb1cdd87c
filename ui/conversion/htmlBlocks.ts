// HTML that export writes into the Markdown in place of a code block: a CSV
// table or a drawn diagram, each as one HTML block.
import { csvTableHtml } from '../document';

/** The class of an exported CSV table. */
export const EXPORT_CSV_TABLE_CLASS = 'ql-csv';

/** The table of a CSV block's text with the export's class, or "" when it has no rows. */
export function exportCsvTableHtml(csv: string): string {
  return csvTableHtml(csv, EXPORT_CSV_TABLE_CLASS);
}

/**
 * `html` without blank lines (which would end the HTML block early) in a
 * `div` of the class `className`, with `style` when given.
 */
export function htmlBlock(html: string, className: string, style?: string): string {
  const body = html.replace(/\n[ \t]*(?=\n)/g, '').trim();
  const styleAttribute = style === undefined ? '' : ` style="${style}"`;
  return `<div class="${className}"${styleAttribute}>\n${body}\n</div>`;
}

const DEFAULT_ACCENT = '#205ea6';
const ACCENT_TEXT = /^[#A-Za-z0-9_(),.%\s-]+$/;

/** The editor's accent colour, or the default accent when there is no editor or its value is unsafe. */
function editorAccent(): string {
  if (typeof document === 'undefined') return DEFAULT_ACCENT;
  const editor = document.querySelector('.editor-wrap');
  const value = editor ? getComputedStyle(editor).getPropertyValue('--ed-accent').trim() : '';
  return value !== '' && ACCENT_TEXT.test(value) ? value : DEFAULT_ACCENT;
}

/** The diagram colours of an exported drawing: light, with the editor's accent. */
export function diagramThemeStyle(): string {
  return [
    ['--mermaid-bg', '#ffffff'],
    ['--mermaid-fg', '#1f1f1f'],
    ['--mermaid-muted', '#6e6e6e'],
    ['--mermaid-line', '#1f1f1f'],
    ['--mermaid-surface', '#f3f3f3'],
    ['--mermaid-surface-alt', '#e6e6e6'],
    ['--mermaid-border', '#8a8a8a'],
    ['--mermaid-accent', editorAccent()],
  ]
    .map(([name, value]) => `${name}:${value}`)
    .join(';');
}
