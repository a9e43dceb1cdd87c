// Fold memory in the file: folded nodes get block anchors in the body, and
// the frontmatter's "folded:" line lists their ids.
import { anchorIdOf, newAnchorId } from './anchors';
import { walkNodeKeys } from './keys';
import { markdownToMindTree, nodeSource } from './mind-tree';
import { topicOf } from './tree-encoding';

/**
 * Gives every folded node (a key in `folded`, with children) an anchor on
 * the last line of its topic, unless its topic has one; returns the body and
 * the folded nodes' anchor ids in tree order.
 */
export function ensureFoldAnchors(body: string, folded: ReadonlySet<string>): { markdown: string; ids: string[] } {
  if (folded.size === 0) return { markdown: body, ids: [] };
  const lines = body.split('\n');
  const taken = new Set<string>();
  for (const line of lines) {
    const id = anchorIdOf(line);
    if (id !== null) taken.add(id);
  }
  const ids: string[] = [];
  let changed = false;
  walkNodeKeys(markdownToMindTree(body).nodeData, (node, key) => {
    if (!folded.has(key) || node.children.length === 0) return;
    const existing = anchorIdOf(topicOf(node));
    if (existing !== null) {
      ids.push(existing);
      return;
    }
    const line = nodeSource(node)?.topicEndLine ?? 0;
    if (line < 1 || line > lines.length) return;
    const id = newAnchorId(taken);
    taken.add(id);
    lines[line - 1] = `${lines[line - 1]!.replace(/[ \t]+$/, '')} ^${id}`;
    changed = true;
    ids.push(id);
  });
  return { markdown: changed ? lines.join('\n') : body, ids };
}

/** The keys of the nodes with children whose topic ends in an anchor listed in `ids`. */
export function foldedIdsToKeys(body: string, ids: readonly string[]): Set<string> {
  const keys = new Set<string>();
  if (ids.length === 0) return keys;
  const wanted = new Set(ids);
  walkNodeKeys(markdownToMindTree(body).nodeData, (node, key) => {
    const id = node.children.length > 0 ? anchorIdOf(topicOf(node)) : null;
    if (id !== null && wanted.has(id)) keys.add(key);
  });
  return keys;
}
