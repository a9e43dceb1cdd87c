// Test helper: a mind tree as indented lines, one node per line:
// kind:level [task] @line "topic" | "content" (ids left out).
import type { MindNode } from './types';

export function outline(root: MindNode): string {
  const lines: string[] = [];
  const stack: [MindNode, number][] = [[root, 0]];
  while (stack.length > 0) {
    const [node, depth] = stack.pop()!;
    const m = node.metadata;
    let line = `${'  '.repeat(depth)}${m?.kind ?? '-'}:${m?.level ?? '-'}`;
    if (m?.task) line += ` [${m.task}]`;
    if (m?.line !== undefined) line += ` @${m.line}`;
    line += ` ${JSON.stringify(node.topic)}`;
    if (m?.content) line += ` | ${JSON.stringify(m.content)}`;
    lines.push(line);
    for (let k = node.children.length - 1; k >= 0; k--) stack.push([node.children[k]!, depth + 1]);
  }
  return lines.join('\n');
}

/** `outline` without line numbers: what a write-back must keep. */
export function shape(root: MindNode): string {
  return outline(root).replace(/ @\d+/g, '');
}
