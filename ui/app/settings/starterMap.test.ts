// The starter document, as the map shows it: in every language and at every
// list indent, the same outline with the nested items nested.
import { describe, expect, it } from 'vitest';
import { markdownToMindTree, type MindNode } from '../../document';
import { applyLanguage, startLocalization } from '../../i18n/runtime';
import { starterDocument } from './starter';
import { useMemoryStorage } from './testStorage';

useMemoryStorage();

interface Shape {
  kind: string | undefined;
  level: number | undefined;
  task: string | undefined;
  fences: string[];
  children: Shape[];
}

// The outline of a map: kinds, levels, task states and the fenced blocks
// (by info string) each node carries as content; the texts left out.
function shape(node: MindNode): Shape {
  const content = node.metadata?.content ?? '';
  return {
    kind: node.metadata?.kind,
    level: node.metadata?.level,
    task: node.metadata?.task,
    fences: [...content.matchAll(/^```(\S+)$/gm)].map((m) => m[1]!),
    children: node.children.map(shape),
  };
}

function starterMap(language: string, indent: number): MindNode {
  startLocalization('en-US');
  applyLanguage(language);
  return markdownToMindTree(starterDocument(indent)).nodeData;
}

describe('the starter document as a map', () => {
  it.each([2, 4, 8])('with a list indent of %d has the English outline', (indent) => {
    const root = starterMap('en', indent);
    expect(root.topic).toBe('Welcome to Quillora');
    expect(root.metadata).toMatchObject({ kind: 'root', level: 1 });
    expect(root.children.map((c) => c.topic)).toEqual([
      'Getting started',
      'Tables from CSV',
      'Diagrams with Mermaid',
      'Note',
    ]);
    const [start, tables, diagrams, note] = root.children as [MindNode, MindNode, MindNode, MindNode];
    expect(start.children.map((c) => c.metadata?.kind)).toEqual(['list', 'list', 'list', 'list', 'list']);
    const altQ = start.children[3]!;
    expect(altQ.topic).toBe('Press **Alt+Q** to switch to mind-map mode');
    expect(altQ.children.map((c) => c.topic)).toEqual(['Rename, add, and drag nodes', 'The markdown updates automatically']);
    expect(shape(tables).fences).toEqual(['csv']);
    expect(shape(diagrams).fences).toEqual(['mermaid']);
    expect(note.metadata?.content).toBe('Headings and list items all become mindmap nodes.');
  });

  it.each(['ko', 'ja', 'zh'])('in %s has the same outline as in English at every indent', (language) => {
    for (const indent of [2, 4, 8]) {
      const english = shape(starterMap('en', indent));
      const translated = starterMap(language, indent);
      expect(shape(translated)).toEqual(english);
      expect(translated.topic).not.toBe('Welcome to Quillora');
    }
  });
});
