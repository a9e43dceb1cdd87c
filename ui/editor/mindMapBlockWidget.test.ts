// @vitest-environment jsdom
import type { DecorationSet } from '@codemirror/view';
import { describe, expect, it, vi } from 'vitest';
import { useFreshStore } from '../app/store/testStore';
import { MindMapBlockWidget } from './blockWidgetViews';
import { buildCodeBlockWidgets } from './blockWidgets';
import { stateWith } from './testState';

// A source of "THROW" makes the drawing fail, as a broken drawing would.
vi.mock('../mindmap/core', async (importOriginal) => {
  const core = await importOriginal<typeof import('../mindmap/core')>();
  return {
    ...core,
    renderStaticMindMapSvg: (...args: Parameters<typeof core.renderStaticMindMapSvg>) => {
      if (args[0] === 'THROW') throw new Error('cannot draw <this>');
      return core.renderStaticMindMapSvg(...args);
    },
  };
});

const SETTINGS = { mindDirection: 'fishbone', themeColor: '#12AB9f', mindColorful: 'false', circularBorderDepth: '3', fishboneAngle: '45' };

function mindMapWidgets(set: DecorationSet): MindMapBlockWidget[] {
  const out: MindMapBlockWidget[] = [];
  set.between(0, 1e9, (_from, _to, d) => {
    out.push(d.spec.widget as MindMapBlockWidget);
  });
  return out;
}

describe('embedded mind map widget', () => {
  useFreshStore(() => SETTINGS);

  it.each([
    ['```mindmap\n# R\n## A\n```', 'fishbone'],
    ['```mindmap down\n# R\n## A\n```', 'down'],
    ['```mindmap RADIAL extra\n# R\n## A\n```', 'radial'],
    ['```mindmap sideways\n# R\n## A\n```', 'fishbone'],
    ['```mindmap flower\n# R\n## A\n```', 'fishbone'],
  ])('%j is drawn %s with the store\'s map settings', (block, dir) => {
    const doc = `${block}\n\nafter`;
    const [widget, ...rest] = mindMapWidgets(buildCodeBlockWidgets(stateWith(doc, [doc.length])));
    expect(rest).toEqual([]);
    expect(widget).toBeInstanceOf(MindMapBlockWidget);
    expect({ ...widget }).toEqual({ source: '# R\n## A', dir, themeColor: '#12AB9f', colorful: false, circularDepth: 3, fishboneAngle: 45 });
  });

  it('compares by all six fields, so an unchanged block keeps its element', () => {
    const fields = ['# R', 'down', '#4a7cf0', true, 1, 60] as const;
    const base = new MindMapBlockWidget(...fields);
    expect(base.eq(new MindMapBlockWidget(...fields))).toBe(true);
    const changed: ConstructorParameters<typeof MindMapBlockWidget>[] = [
      ['# S', 'down', '#4a7cf0', true, 1, 60],
      ['# R', 'left', '#4a7cf0', true, 1, 60],
      ['# R', 'down', '#000000', true, 1, 60],
      ['# R', 'down', '#4a7cf0', false, 1, 60],
      ['# R', 'down', '#4a7cf0', true, 2, 60],
      ['# R', 'down', '#4a7cf0', true, 1, 45],
    ];
    for (const other of changed) expect(base.eq(new MindMapBlockWidget(...other)), JSON.stringify(other)).toBe(false);
  });

  it('draws the map in a "cm-md-mindmap" area inside the block container', () => {
    const block = new MindMapBlockWidget('# Root\n## Child', 'down', '#12AB9f', false, 1, 60).toDOM();
    expect(block.className).toBe('cm-md-block');
    expect(Array.from(block.children).map((el) => el.className)).toEqual(['cm-md-mindmap']);
    const svg = block.querySelector('.cm-md-mindmap > svg.ql-static-svg')!;
    expect(svg).not.toBeNull();
    expect(Array.from(svg.querySelectorAll('.ql-static-node')).map((n) => [n.textContent, n.getAttribute('class')])).toEqual([
      ['Root', 'ql-static-node root'],
      ['Child', 'ql-static-node boxed'],
    ]);
    expect(svg.querySelector('path')!.getAttribute('stroke')).toBe('#12AB9f');
  });

  it('shows the message of a drawing that fails, as text, in place of the drawing', () => {
    const block = new MindMapBlockWidget('THROW', 'right', '#4a7cf0', true, 1, 60).toDOM();
    expect(block.querySelector('.cm-md-mindmap')).toBeNull();
    const error = block.querySelector('.cm-md-mindmap-error')!;
    expect(error.parentElement).toBe(block);
    expect(error.textContent).toBe('cannot draw <this>');
    expect(error.children).toHaveLength(0);
  });
});
