// Benchmark (figures printed, nothing asserted about speed): in the real
// program (WebKitGTK), the HTML export's preparation of the 5,000-node
// outline with diagrams, CSV tables, sized images and videos in it (the
// diagrams drawn by a stand-in renderer, so the figure is the preparation's
// own), and the DOCX export of the same document (without the videos, which
// Pandoc would try to fetch) through Pandoc. Goal: the
// HTML preparation under 1 s. Run with `npm run bench:conversion`.
import { mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { startBenchApp } from './benchApp';

const NODES = 5000;
const ROUNDS = 7;
const HTML_GOAL_MS = 1000;

/** The outline with a diagram, a CSV table, a sized image and a video after every 25th section heading. */
function outlineWithBlocks(): string {
  let section = 0;
  return generateOutline(NODES)
    .split('\n')
    .flatMap((line) => {
      if (!line.startsWith('## ') || ++section % 25 !== 0) return [line];
      return [
        line,
        '',
        '```mermaid',
        `graph TD`,
        `  S${section}-->T${section}`,
        '```',
        '',
        '```csv',
        'name,count',
        `s${section},${section}`,
        '```',
        '',
        `![Figure ${section}|320x200](figures/f${section}.png) ![Clip|640](https://youtu.be/dQw4w9WgXcQ)`,
      ];
    })
    .join('\n');
}

/** A 1 × 1 PNG, written for each figure the outline names. */
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==', 'base64');

const median = (values: number[]): number => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

it('the real program (WebKitGTK)', async () => {
  const markdown = outlineWithBlocks();
  const out = mkdtempSync(path.join(tmpdir(), 'quillora-bench-conversion-'));
  mkdirSync(path.join(out, 'figures'));
  for (const [, name] of markdown.matchAll(/\(figures\/(f\d+\.png)\)/g)) writeFileSync(path.join(out, 'figures', name!), PNG);
  const app = await startBenchApp();
  try {
    await app.post('/timeouts', { script: 600_000 });
    const figures = await app.executeAsync<{ html: number[]; docx: number[]; pandoc: number[]; blocks: number }>(
      `const [markdown, rounds, output, filePath, done] = arguments;
       const conversion = window.__quilloraApp.conversion;
       const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="80" height="40"><rect width="80" height="40"/></svg>';
       const inline = (text) => conversion.replaceDiagramBlocks(text, { renderSvg: async () => svg, themeStyle: () => '--mermaid-accent:#205ea6' });
       const doc = { markdown, frontmatter: null, filePath };
       // Pandoc would try to fetch each video's page for the DOCX; those stay in HTML only.
       const docxDoc = { ...doc, markdown: markdown.replace(/ !\\[Clip[^\\]]*\\]\\([^)]*\\)/g, '') };
       (async () => {
         const html = [], docx = [], pandoc = [];
         let prepared = '';
         for (let k = 0; k < rounds; k++) {
           let t = performance.now();
           prepared = await conversion.prepareExport('html', doc, inline);
           html.push(performance.now() - t);
           t = performance.now();
           const content = await conversion.prepareExport('docx', docxDoc, inline);
           docx.push(performance.now() - t);
           if (k < 3) {
             t = performance.now();
             const answer = await window.__quilloraBridge.invoke('export_pandoc', { content, to: 'docx', output });
             if (!answer.ok) throw new Error(answer.error);
             pandoc.push(performance.now() - t);
           }
         }
         done({ html, docx, pandoc, blocks: prepared.split('ql-mermaid-block').length - 1 });
       })().catch((e) => done({ error: String(e) }));`,
      [markdown, ROUNDS, path.join(out, 'outline.docx'), path.join(out, 'outline.md')],
    );
    if ('error' in figures) throw new Error(String((figures as { error: unknown }).error));
    const html = median(figures.html);
    console.log(
      [
        `Conversion, the real program (WebKitGTK), ${NODES}-node outline (${Math.round(markdown.length / 1024)} KB, ${figures.blocks} diagrams drawn by a stand-in):`,
        `  HTML export preparation: median ${html.toFixed(1)} ms over ${ROUNDS} (goal under ${HTML_GOAL_MS} ms: ${html < HTML_GOAL_MS ? 'met' : 'NOT met'})`,
        `  DOCX export preparation: median ${median(figures.docx).toFixed(1)} ms over ${ROUNDS}`,
        `  DOCX export through Pandoc (host call): median ${median(figures.pandoc).toFixed(0)} ms over ${figures.pandoc.length}, ${Math.round(statSync(path.join(out, 'outline.docx')).size / 1024)} KB written`,
      ].join('\n'),
    );
  } finally {
    await app.close();
    rmSync(out, { recursive: true, force: true });
  }
});
