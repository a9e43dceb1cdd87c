// Node HTML, cached by the text it comes from: a re-parse that renumbers the
// nodes, or a layout that moves them, converts no topic twice.
import { contentBlocksToHtml, MAP_TOPIC_CHARS, topicsToHtml, type MindNode, type TaskState } from '../../document';
import { checkboxHtml } from '../core';

/** Beyond this many entries a cache starts afresh rather than growing without end. */
const CACHE_LIMIT = 50_000;

/** Topic and content HTML by source text, for one mounted map. */
export class NodeHtmlCache {
  private readonly topics = new Map<string, string>();
  private readonly contents = new Map<string, string>();
  // A task's box and topic as one string, by task state and topic source: every build hands out the same
  // string, so comparing it with the one a record holds needs no look at its characters.
  private readonly tasks = new Map<string, Map<string, string>>();

  /** Converts the topics not yet cached, all in one engine call. */
  prime(nodes: Iterable<MindNode>): void {
    const missing = new Set<string>();
    for (const node of nodes) if (!this.topics.has(node.topic)) missing.add(node.topic);
    if (missing.size === 0) return;
    if (this.topics.size + missing.size > CACHE_LIMIT) this.topics.clear();
    const sources = [...missing];
    const html = topicsToHtml(sources, MAP_TOPIC_CHARS);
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
    const head = meta?.task ? this.taskHtml(meta.task, node.topic, topic) : topic;
    return meta?.content ? head + this.contentHtml(meta.content) : head;
  }

  private taskHtml(task: TaskState, source: string, topic: string): string {
    let byTopic = this.tasks.get(task);
    if (!byTopic) this.tasks.set(task, (byTopic = new Map()));
    let html = byTopic.get(source);
    if (html === undefined) {
      if (byTopic.size >= CACHE_LIMIT) byTopic.clear();
      html = checkboxHtml(task) + topic;
      byTopic.set(source, html);
    }
    return html;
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
