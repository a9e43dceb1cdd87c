import { describe, expect, it } from 'vitest';
import { formatMessage } from '../format';
import { englishStarterDocument } from './en/starterDocument';
import { japaneseStarterDocument } from './ja';
import { koreanStarterDocument } from './ko';
import { builtinRows } from '.';
import { chineseStarterDocument } from './zh';

const translatedDocuments = [
  ['ko', koreanStarterDocument],
  ['ja', japaneseStarterDocument],
  ['zh', chineseStarterDocument],
] as const;

/** The marks a line must carry unchanged: bold shortcuts and code spans, in sorted order. */
function marksOf(line: string): string {
  return [...line.matchAll(/\*\*[^*]+\*\*|`[^`]+`/g)].map((match) => match[0]).sort().join(' ');
}

/**
 * The block shape of a Markdown text, line by line: headings with their level, list items
 * with their nesting depth (indentation over `pad`) and task box, paragraphs (and whether
 * they end with a colon), fences with their info strings, CSV rows with their field counts
 * and diagram lines with their labels blanked out.
 */
function shapeOf(text: string, pad: number): string[] {
  const shape: string[] = [];
  let fence: string | undefined;
  for (const line of text.split('\n')) {
    if (fence !== undefined) {
      if (line === '```') {
        shape.push('fence end');
        fence = undefined;
      } else if (fence === 'csv') {
        shape.push(`csv row of ${line.split(',').length} fields`);
      } else {
        shape.push(`${fence} line ${line.replace(/\[[^\]]*\]/g, '[]')}`);
      }
      continue;
    }
    const heading = /^(#{1,6}) \S/.exec(line);
    const item = /^( *)([-*+]|\d+[.)]) (\[[ xX]\] )?\S/.exec(line);
    const opening = /^```(.*)$/.exec(line);
    if (line === '') shape.push('blank');
    else if (heading) shape.push(`heading ${heading[1]?.length} ${marksOf(line)}`);
    else if (item) shape.push(`item at depth ${(item[1]?.length ?? 0) / pad}${item[3] ? ' with a task box' : ''} ${marksOf(line)}`);
    else if (opening) {
      fence = opening[1] ?? '';
      shape.push(`fence ${fence}`);
    } else shape.push(`paragraph${/[:：]$/.test(line) ? ' ending with a colon' : ''} ${marksOf(line)}`);
  }
  return shape;
}

const cases = translatedDocuments.flatMap(([code, text]) => [2, 4, 5].map((pad) => [code, pad, text] as const));

describe('the starter documents', () => {
  it('has the English shape this comparison relies on', () => {
    const shape = shapeOf(formatMessage(englishStarterDocument, { pad: '    ' }), 4);
    expect(shape.filter((entry) => entry.startsWith('heading')).map((entry) => entry.trim())).toEqual([
      'heading 1', 'heading 2', 'heading 2', 'heading 2', 'heading 2',
    ]);
    expect(shape.filter((entry) => entry.startsWith('item at depth 1'))).toHaveLength(2);
    expect(shape.filter((entry) => entry.startsWith('csv row of 3 fields'))).toHaveLength(4);
    expect(shape).toContain('mermaid line   A[] --> B[]');
    expect(shape).toContain('item at depth 0 **Ctrl+O** `.md`');
  });

  it.each(cases)('%s, with nested items indented by %d blanks, has the blocks of the English one', (_, pad, text) => {
    const fill = { pad: ' '.repeat(pad) };
    expect(shapeOf(formatMessage(text, fill), pad)).toEqual(shapeOf(formatMessage(englishStarterDocument, fill), pad));
  });

  it.each(translatedDocuments)('%s translates every line of text, the CSV cells and the diagram labels', (_, text) => {
    const english = englishStarterDocument.split('\n');
    const lines = text.split('\n');
    const keptAsInEnglish = lines.filter((line, index) => line === english[index]);
    expect(new Set(keptAsInEnglish)).toEqual(new Set(['', '```csv', '```mermaid', 'graph TD', '```']));
  });

  it.each(translatedDocuments)('%s labels the diagram nodes with texts a diagram reads as plain labels', (_, text) => {
    const labels = [...text.matchAll(/[A-D]\[([^\]]*)\]/g)].map((match) => match[1] ?? '');
    expect(labels).toHaveLength(4);
    expect(labels.filter((label) => label.trim() === '' || /["()[\]{}|<>;]/.test(label))).toEqual([]);
  });

  it.each(translatedDocuments)('%s is the text its table holds under the starter key', (code, text) => {
    expect(new Map(builtinRows.get(code)).get('starter.doc')).toBe(text);
  });
});
