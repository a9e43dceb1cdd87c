import { describe, expect, it } from 'vitest';
import { createDiagramService, type DiagramRendererModule } from './diagramService';

/** A renderer that draws "<svg id=…>source</svg>" and fails on sources starting with "bad". */
function counting(): { load: () => Promise<DiagramRendererModule>; loads: number; calls: string[] } {
  const record = { loads: 0, calls: [] as string[], load: async () => module };
  const module: DiagramRendererModule = {
    render: async (id, source) => {
      record.calls.push(`${id}${source}`);
      if (source.startsWith('bad')) throw new Error(`cannot draw ${source}`);
      return { svg: `<svg id="${id}">${source}</svg>` };
    },
  };
  record.load = async () => {
    record.loads++;
    return module;
  };
  return record;
}

/** An element with just what the service writes to. */
function element() {
  const classes: string[] = [];
  return { textContent: '', innerHTML: '', classList: { add: (c: string) => classes.push(c) }, classes };
}

describe('diagram render service', () => {
  it('shares one drawing between two requests of one source and numbers the ids per drawing', async () => {
    const r = counting();
    const service = createDiagramService(r.load);
    const [a, b] = await Promise.all([service.renderMermaid('graph A'), service.renderMermaid('graph A')]);
    expect(a).toBe(b);
    await service.renderMermaid('graph B');
    expect(r.calls).toEqual(['mmd0-graph A', 'mmd1-graph B']);
    expect(r.loads).toBe(1);
  });

  it('trims sources for the cache, and leaves a blank source empty without loading', async () => {
    const r = counting();
    const service = createDiagramService(r.load);
    const blank = element();
    expect(await service.renderMermaidInto(blank as unknown as HTMLElement, '  \n ', 'err')).toBe(false);
    expect(r.loads).toBe(0);
    const el = element();
    expect(await service.renderMermaidInto(el as unknown as HTMLElement, '  graph A\n', 'err')).toBe(true);
    expect(el.innerHTML).toBe('<svg id="mmd0-">graph A</svg>');
    expect(service.cachedMermaidSvg('graph A  ')).toBe(el.innerHTML);
    expect(await service.renderMermaidSvg(' graph A')).toBe(el.innerHTML);
    expect(r.calls).toHaveLength(1);
  });

  it('shows the failure with the error class and draws again on the next request', async () => {
    const r = counting();
    const service = createDiagramService(r.load);
    const el = element();
    expect(await service.renderMermaidInto(el as unknown as HTMLElement, 'bad one', 'cm-md-mermaid-error')).toBe(false);
    expect(el.textContent).toBe('cannot draw bad one');
    expect(el.classes).toEqual(['cm-md-mermaid-error']);
    await expect(service.renderMermaid('bad one')).rejects.toThrow('cannot draw');
    expect(r.calls).toEqual(['mmd0-bad one', 'mmd1-bad one']);
  });
});
