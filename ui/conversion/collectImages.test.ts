// The images of a text as the editor's grammar reads them, held against the
// CommonMark reference toolchain (micromark with GFM, into mdast): the same
// images in the same order, with the same ranges, alt texts, URLs and titles.
import { createRequire } from 'node:module';
import { fromMarkdown } from 'mdast-util-from-markdown';
import { gfmFromMarkdown } from 'mdast-util-gfm';
import { gfm } from 'micromark-extension-gfm';
import { describe, expect, it } from 'vitest';
import { collectImages } from './collectImages';
import { parseMarkdown } from './markdownText';

const { tests } = createRequire(import.meta.url)('commonmark-spec') as { tests: { markdown: string; number: number }[] };

interface Seen {
  from: number;
  to: number;
  alt: string;
  url: string;
  title: string | null;
}

/** The images of the reference tree, a node before its children. */
function referenceImages(text: string): Seen[] {
  const out: Seen[] = [];
  type Node = { type: string; children?: Node[]; alt?: string | null; url?: string; title?: string | null; position?: { start: { offset?: number }; end: { offset?: number } } };
  const walk = (node: Node): void => {
    if (node.type === 'image') {
      out.push({ from: node.position!.start.offset!, to: node.position!.end.offset!, alt: node.alt ?? '', url: node.url!, title: node.title ?? null });
    }
    node.children?.forEach(walk);
  };
  walk(fromMarkdown(text, { extensions: [gfm()], mdastExtensions: [gfmFromMarkdown()] }) as Node);
  return out;
}

function ours(text: string): Seen[] {
  return collectImages(parseMarkdown(text), text).map(({ from, to, alt, url, title }) => ({ from, to, alt, url, title }));
}

describe('collectImages', () => {
  it.each([
    ['a plain image', '![Logo|200](assets/red.png)'],
    ['a title and escapes', '![a \\[b\\]](a\\)b.png "say \\"hi\\"")'],
    ['angle brackets', '![x](<a b.png> \'t\')'],
    ['references in URL, title and alt', '![&amp; &#35; &copy;](a&amp;b.png "&lt;x&gt;")'],
    ['markup in the alt text', '![*em* **strong** `code` [link](u) ~~del~~](p.png)'],
    ['an image in an alt text is text', '![outer ![inner](in.png) text](out.png)'],
    ['images in a list and a quote', '- ![one](1.png)\n\n> ![two](2.png "T")\n\nText ![three](<3 3.png>) end.'],
    ['an empty destination', '![empty]()'],
    ['a reference image is not inline', '![ref][r]\n\n[r]: r.png'],
    ['a code span with padding', '![` a ` b](c.png)'],
    ['a bracketed word that is no link', '![big [logo] x](c.png)'],
    ['a reference to an undefined label keeps its brackets', '![see [r]](c.png)\n\n[q]: x'],
  ])('%s', (_name, text) => {
    expect(ours(text)).toEqual(referenceImages(text));
  });

  it('agrees on every CommonMark example with an inline image', () => {
    const examples = tests.filter((t) => t.markdown.includes('!['));
    expect(examples.length).toBeGreaterThan(20);
    for (const { markdown, number } of examples) {
      const reference = referenceImages(markdown);
      expect([number, ours(markdown)]).toEqual([number, reference]);
    }
  });
});
