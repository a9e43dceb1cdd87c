import { describe, expect, it } from 'vitest';
import { MAP_TOPIC_CHARS, topicToHtml, type MindNode } from '../../document';
import { createCanvasModel, parseIntoModel, renameNode, writeModel } from './model';
import { NodeHtmlCache } from './nodeHtml';

const node = (topic: string, task?: 'todo'): MindNode => ({
  topic,
  id: 'n',
  children: [],
  metadata: { kind: 'list', level: 0, content: '', line: 1, ...(task ? { task } : {}) },
});

/** A topic of `chars` characters made of words with some Markdown in it. */
const longTopic = (chars: number) => 'words and **more** words '.repeat(Math.ceil(chars / 25)).slice(0, chars).trimEnd() + ' end';

describe('NodeHtmlCache', () => {
  it.each([
    ['plain text', 'A plain topic'],
    ['inline Markdown', '**b** ==m== `c` [[^a1]]'],
    ['a trailing anchor definition', '**Task** ^t-1'],
    ['exactly as many characters as a node shows', 'x'.repeat(MAP_TOPIC_CHARS)],
  ])('shows a topic of ordinary length whole: %s', (_name, topic) => {
    expect(new NodeHtmlCache().htmlOf(node(topic))).toBe(topicToHtml(topic));
  });

  it.each([
    ['a long line of words', longTopic(200_000), null],
    ['a long task', longTopic(200_000), 'todo' as const],
  ])('shows the start of %s and an ellipsis, in HTML of bounded length', (_name, topic, task) => {
    const html = new NodeHtmlCache().htmlOf(node(topic, task ?? undefined));
    expect(html.endsWith('…')).toBe(true);
    expect(html).toContain('words and <strong>more</strong> words');
    expect(html.length).toBeLessThan(2 * MAP_TOPIC_CHARS);
    expect(html).not.toContain(' end');
  });

  it('cuts a long topic after whole characters, never inside a surrogate pair', () => {
    expect(new NodeHtmlCache().htmlOf(node('😀'.repeat(MAP_TOPIC_CHARS + 1)))).toBe(`${'😀'.repeat(MAP_TOPIC_CHARS)}…`);
  });

  it('leaves the whole topic to the write-back of a map that shows it cut', () => {
    const topic = longTopic(200_000);
    const model = createCanvasModel();
    parseIntoModel(model, `- ${topic}\n- short\n`, 'Title');
    const cache = new NodeHtmlCache();
    for (const each of model.index.values()) cache.htmlOf(each);
    const short = [...model.index.values()].find((each) => each.topic === 'short')!;
    renameNode(model, short.id, 'renamed');
    const written = writeModel(model, { maxHeadingLevel: 3, listIndent: 2 });
    expect(written).toEqual(expect.objectContaining({ ok: true, body: `- ${topic}\n- renamed\n` }));
  });
});
