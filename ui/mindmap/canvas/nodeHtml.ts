// Node HTML, cached by the text it comes from: a re-parse that renumbers the
// nodes, or a layout that moves them, converts no topic twice.
import { contentBlocksToHtml, topicsToHtml, type MindNode } from '../../document';
import { checkboxHtml } from '../core';

/** Beyond this many entries a cache starts afresh rather than growing without end. */
const CACHE_LIMIT = 50_000;

/** Topic and content HTML by source text, for one mounted map. */
export class NodeHtmlCache {
  private readonly topics = new Map<string, string>();
  private readonly contents = new Map<string, string>();

  /** Converts the topics not yet cached, all in one engine call. */
  prime(nodes: Iterable<MindNode>): void {
    const missing = new Set<string>();
    for (const node of nodes) if (!this.topics.has(node.topic)) missing.add(node.topic);
    if (missing.size === 0) return;
    if (this.topics.size + missing.size > CACHE_LIMIT) this.topics.clear();
    const sources = [...missing];
    const html = topicsToHtml(sources);
    sources.forEach((topic, i) => this.topics.set(topic, html[i]!));
  }

  /** The node's HTML: its task box, its topic, then the blocks of its content. */
  htmlOf(node: MindNode): string {
    let topic = this.topics.get(node.topic);
    if (topic === undefined) {
      this.prime([node]);
      topic = this.topics.get(node.topic)!;
    }
    const meta = node.metadata;
    const task = meta?.task ? checkboxHtml(meta.task) : '';
    return task + topic + (meta?.content ? this.contentHtml(meta.content) : '');
  }

  private contentHtml(content: string): string {
    let html = this.contents.get(content);
    if (html === undefined) {
      if (this.contents.size >= CACHE_LIMIT) this.contents.clear();
      html = contentBlocksToHtml(content);
      this.contents.set(content, html);
    }
    return html;
  }
}
