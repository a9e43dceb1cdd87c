import { afterEach, describe, expect, it } from 'vitest';
import { contentBlocksToHtml } from '../document';
import type { DiagramRenderer } from '../editor/diagramService';
import { drawPendingDiagrams, renderPendingMermaid, setMermaidRenderer } from './diagramSlot';

// A placeholder element as much as the slot touches of one.
class FakeElement {
  attributes = new Map<string, string>();
  classes: string[];
  constructor(classes: string[], source?: string) {
    this.classes = classes;
    if (source !== undefined) this.attributes.set('data-ql-src', source);
  }
  getAttribute(name: string) {
    return this.attributes.get(name) ?? null;
  }
  removeAttribute(name: string) {
    this.attributes.delete(name);
  }
}

function host(elements: FakeElement[]) {
  return {
    querySelectorAll: (selector: string) => {
      expect(selector).toBe('.ql-mermaid[data-ql-src]');
      return elements.filter((e) => e.classes.includes('ql-mermaid') && e.attributes.has('data-ql-src')) as unknown as Element[];
    },
  };
}

function recordingRenderer(results: Record<string, boolean | Error>): DiagramRenderer & { drawn: string[] } {
  const drawn: string[] = [];
  return {
    drawn,
    cached: (source) => (source.startsWith('graph TD') ? '<svg id="cached"></svg>' : undefined),
    renderInto: async (_element, source, errorClass) => {
      expect(errorClass).toBe('ql-mermaid-error');
      drawn.push(source);
      const result = results[source];
      if (result instanceof Error) throw result;
      return result ?? true;
    },
  };
}

afterEach(() => setMermaidRenderer(null as unknown as DiagramRenderer));

describe('renderPendingMermaid', () => {
  it('does nothing without an element or without a renderer', async () => {
    expect(await renderPendingMermaid(host([new FakeElement(['ql-mermaid'], 'graph LR')]))).toBe(false);
    setMermaidRenderer(recordingRenderer({}));
    expect(await renderPendingMermaid(null)).toBe(false);
    expect(await renderPendingMermaid(host([]))).toBe(false);
  });

  it('draws each placeholder once and reports whether any drawing succeeded', async () => {
    const renderer = recordingRenderer({ bad: new Error('parse error'), fails: false });
    setMermaidRenderer(renderer);
    const placeholders = [new FakeElement(['ql-mermaid'], 'graph LR'), new FakeElement(['ql-mermaid'], 'bad'), new FakeElement(['ql-mermaid'], '')];
    const drawnAlready = new FakeElement(['ql-mermaid']);
    const view = host([...placeholders, drawnAlready]);
    expect(await renderPendingMermaid(view)).toBe(true);
    expect(renderer.drawn).toEqual(['graph LR', 'bad', '']);
    expect(placeholders.every((p) => !p.attributes.has('data-ql-src'))).toBe(true);
    expect(await renderPendingMermaid(view)).toBe(false);
    expect(renderer.drawn).toHaveLength(3);

    const failing = host([new FakeElement(['ql-mermaid'], 'fails'), new FakeElement(['ql-mermaid'], 'bad')]);
    expect(await renderPendingMermaid(failing)).toBe(false);
  });
});

describe('drawPendingDiagrams', () => {
  it.each([
    ['a drawing', { 'graph LR': true }],
    ['a drawing that fails', { 'graph LR': new Error('parse error') }],
  ] as const)('tells its caller once %s has settled, after the renderer answered', async (_name, results) => {
    const renderer = recordingRenderer(results);
    setMermaidRenderer(renderer);
    const settled: string[][] = [];
    const view = host([new FakeElement(['ql-mermaid'], 'graph LR')]);
    await drawPendingDiagrams(view, () => settled.push([...renderer.drawn]));
    expect(settled).toEqual([['graph LR']]);
    // Drawn once: a second pass finds nothing to draw and tells nothing.
    await drawPendingDiagrams(view, () => settled.push([]));
    expect(settled).toHaveLength(1);
  });

  it('tells nothing without diagrams or without a renderer', async () => {
    let told = 0;
    await drawPendingDiagrams(host([new FakeElement(['ql-mermaid'], 'graph LR')]), () => told++);
    setMermaidRenderer(recordingRenderer({}));
    await drawPendingDiagrams(host([new FakeElement(['ql-mermaid'])]), () => told++);
    await drawPendingDiagrams(null, () => told++);
    expect(told).toBe(0);
  });
});

describe('node content with the installed renderer', () => {
  const content = '```mermaid\ngraph TD\n  A --> B\n```\n\n```mermaid\ngraph LR\n  X --> Y\n```';

  it('shows diagrams as code until a renderer is installed, then as drawings or placeholders', () => {
    expect(contentBlocksToHtml(content)).not.toContain('ql-mermaid');
    setMermaidRenderer(recordingRenderer({}));
    const html = contentBlocksToHtml(content);
    expect(html).toContain('<div class="ql-mermaid"><svg id="cached"></svg></div>');
    expect(html).toContain('<div class="ql-mermaid" data-ql-src="graph LR\n  X --&gt; Y\n">⏳</div>');
  });
});
