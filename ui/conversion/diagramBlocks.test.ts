import { describe, expect, it } from 'vitest';
import { replaceDiagramBlocks, type DiagramDrawing } from './diagramBlocks';

const STYLE = '--mermaid-accent:#123456';

/** A renderer that draws "<svg>source</svg>" and rejects sources starting with "bad". */
function fakeDrawing(): DiagramDrawing & { drawn: string[] } {
  const drawn: string[] = [];
  return {
    drawn,
    renderSvg: async (source) => {
      drawn.push(source);
      if (source.startsWith('bad')) throw new Error('parse error');
      return `<svg>\n\n${source}\n</svg>`;
    },
    themeStyle: () => STYLE,
  };
}

const drawingOf = (source: string): string => `<div class="ql-mermaid-block" style="${STYLE}">\n<svg>\n${source}\n</svg>\n</div>`;

describe('replaceDiagramBlocks', () => {
  it.each([
    ['a diagram at the end', '# T\n\n```mermaid\ngraph TD\n```', '# T\n\n' + drawingOf('graph TD')],
    ['the next paragraph stays Markdown', '```mermaid\nA\n```\n**text**\n', drawingOf('A') + '\n\n**text**\n'],
    ['a blank line after needs nothing', '```mermaid\nA\n```\n\n**text**', drawingOf('A') + '\n\n**text**'],
    ['the language word in any case, with more info', '~~~ MerMaid extra\nA\n~~~', drawingOf('A')],
    ['a failing drawing stays code', '```mermaid\nbad\n```\ntext', '```mermaid\nbad\n```\ntext'],
    ['nested fences stay', '- item\n\n  ```mermaid\n  A\n  ```\n\n> ```mermaid\n> A\n> ```', '- item\n\n  ```mermaid\n  A\n  ```\n\n> ```mermaid\n> A\n> ```'],
    ['other languages stay', '```js\nx\n```', '```js\nx\n```'],
    ['an indented fence: its content without the indentation', '  ```mermaid\n  A\n   B\n  ```', '  ' + drawingOf('A\n B')],
  ])('%s', async (_name, markdown, expected) => {
    expect(await replaceDiagramBlocks(markdown, fakeDrawing())).toBe(expected);
  });

  it('draws every block once, all at once, and replaces each in place', async () => {
    const drawing = fakeDrawing();
    let release!: () => void;
    const gate = new Promise<void>((resolve) => (release = resolve));
    const started: string[] = [];
    const slow: DiagramDrawing = {
      renderSvg: async (source) => {
        started.push(source);
        await gate;
        return drawing.renderSvg(source);
      },
      themeStyle: drawing.themeStyle,
    };
    const result = replaceDiagramBlocks('```mermaid\nA\n```\n\nmid\n\n```mermaid\nbad B\n```\n\n```mermaid\nC\n```\n', slow);
    await Promise.resolve();
    expect(started).toEqual(['A', 'bad B', 'C']);
    release();
    expect(await result).toBe(`${drawingOf('A')}\n\nmid\n\n\`\`\`mermaid\nbad B\n\`\`\`\n\n${drawingOf('C')}\n`);
  });

  it('leaves a text without such blocks as it is', async () => {
    const drawing = fakeDrawing();
    expect(await replaceDiagramBlocks('plain `mermaid`', drawing)).toBe('plain `mermaid`');
    expect(drawing.drawn).toEqual([]);
  });
});
