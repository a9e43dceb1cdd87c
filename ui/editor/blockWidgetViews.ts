// The elements of the block widgets: a rendered table, a CSV table, a
// diagram area and an embedded mind map. Each compares by what it draws, so
// an unchanged block keeps its element.
import { WidgetType, type EditorView } from '@codemirror/view';
import { appStore } from '../app/store';
import { parseCsv, topicToHtml } from '../document';
import { renderStaticMindMapSvg } from '../mindmap/core';
import { isMindDirection, type MindDirection } from '../mindmap/directions';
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

/** A mindmap block drawn as a static map, with the map settings it was created with. */
export class MindMapBlockWidget extends SourceWidget {
  constructor(
    source: string,
    readonly dir: MindDirection,
    readonly themeColor: string,
    readonly colorful: boolean,
    readonly circularDepth: number,
    readonly fishboneAngle: number,
  ) {
    super(source);
  }

  /** The widget for a block whose second info word is `word`: that direction when it names one, else the document's; the other settings from the store. */
  static fromStore(source: string, word: string): MindMapBlockWidget {
    const s = appStore.getState();
    const dir = isMindDirection(word) ? word : s.mindDirection;
    return new MindMapBlockWidget(source, dir, s.themeColor, s.mindColorful, s.circularBorderDepth, s.fishboneAngle);
  }

  override eq(other: SourceWidget): boolean {
    return (
      other instanceof MindMapBlockWidget &&
      other.source === this.source &&
      other.dir === this.dir &&
      other.themeColor === this.themeColor &&
      other.colorful === this.colorful &&
      other.circularDepth === this.circularDepth &&
      other.fishboneAngle === this.fishboneAngle
    );
  }

  toDOM(): HTMLElement {
    const block = container();
    try {
      const svg = renderStaticMindMapSvg(this.source, this.dir, {
        themeColor: this.themeColor,
        colorful: this.colorful,
        circularDepth: this.circularDepth,
        fishboneAngle: this.fishboneAngle,
      });
      const area = document.createElement('div');
      area.className = 'cm-md-mindmap';
      area.appendChild(svg);
      block.appendChild(area);
    } catch (err) {
      const error = document.createElement('div');
      error.className = 'cm-md-mindmap-error';
      error.textContent = err instanceof Error ? err.message : String(err);
      block.appendChild(error);
    }
    return block;
  }
}
