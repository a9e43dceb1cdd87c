// The elements of the block widgets: a rendered table, a CSV table and a
// diagram area. Each compares by source, so an unchanged block keeps its element.
import { WidgetType, type EditorView } from '@codemirror/view';
import { parseCsv, topicToHtml } from '../document';
import { renderMermaidInto } from './diagramService';
import { readTable } from './tableText';

function container(): HTMLElement {
  const block = document.createElement('div');
  block.className = 'cm-md-block';
  return block;
}

/** A block holding an empty table of the given classes. */
function tableBlock(className: string): { block: HTMLElement; table: HTMLTableElement } {
  const block = container();
  const table = document.createElement('table');
  table.className = className;
  block.appendChild(table);
  return { block, table };
}

abstract class SourceWidget extends WidgetType {
  constructor(readonly source: string) {
    super();
  }
  override eq(other: SourceWidget): boolean {
    return other.constructor === this.constructor && other.source === this.source;
  }
  override ignoreEvent(): boolean {
    return false;
  }
}

function cell(tag: 'th' | 'td', align: string | null, html?: string, text?: string): HTMLElement {
  const el = document.createElement(tag);
  if (align) el.style.textAlign = align;
  if (html !== undefined) el.innerHTML = html;
  else el.textContent = text ?? '';
  return el;
}

/** A GitHub table drawn as a table, its cells as inline Markdown. */
export class TableWidget extends SourceWidget {
  toDOM(): HTMLElement {
    const { block, table } = tableBlock('cm-md-table-render');
    const parsed = readTable(this.source);
    if (!parsed) {
      table.textContent = this.source;
      return block;
    }
    const headRow = table.createTHead().insertRow();
    parsed.head.forEach((text, i) => headRow.appendChild(cell('th', parsed.align[i]!, topicToHtml(text))));
    const body = table.createTBody();
    for (const row of parsed.rows) {
      const tr = body.insertRow();
      row.forEach((text, i) => tr.appendChild(cell('td', parsed.align[i]!, topicToHtml(text))));
    }
    return block;
  }
}

/** A csv block drawn as a table of plain cells. */
export class CsvTableWidget extends SourceWidget {
  toDOM(): HTMLElement {
    const { block, table } = tableBlock('cm-md-table-render cm-md-csv');
    const rows = parseCsv(this.source.replace(/\n$/, ''));
    if (rows.length === 0) {
      table.textContent = this.source;
      return block;
    }
    const columns = Math.max(...rows.map((r) => r.length));
    const fill = (tr: HTMLTableRowElement, row: string[], tag: 'th' | 'td'): void => {
      for (let i = 0; i < columns; i++) tr.appendChild(cell(tag, null, undefined, row[i] ?? ''));
    };
    fill(table.createTHead().insertRow(), rows[0]!, 'th');
    const body = table.createTBody();
    for (const row of rows.slice(1)) fill(body.insertRow(), row, 'td');
    return block;
  }
}

/** A mermaid block drawn by the diagram service. */
export class DiagramWidget extends SourceWidget {
  toDOM(view: EditorView): HTMLElement {
    const block = container();
    const area = document.createElement('div');
    area.className = 'cm-md-mermaid';
    block.appendChild(area);
    void renderMermaidInto(area, this.source, 'cm-md-mermaid-error').then(() => view.requestMeasure());
    return block;
  }
}
