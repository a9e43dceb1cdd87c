// The document model's shared types.

/** The state of a task item, written as one character between brackets. */
export type TaskState = 'todo' | 'done' | 'cancelled' | 'doing' | 'review' | 'important';

/** What a node is written back as, and where it came from in the body. */
export interface NodeMetadata {
  kind: 'root' | 'heading' | 'list';
  /** Heading depth 1–6; 1 for a root from a level-1 heading; 0 for a title root and every list item. */
  level: number;
  /** Markdown of the blocks under the node that are not nodes themselves ("" when none). */
  content: string;
  /** 1-based first line in the body; absent on a root made from the title. */
  line?: number;
  task?: TaskState;
}

/** A mind-map node. Nodes made in a view may lack `metadata` until the next write-back. */
export interface MindNode {
  topic: string;
  id: string;
  children: MindNode[];
  expanded?: boolean;
  metadata?: NodeMetadata;
}

/** A tree as both map renderers take it. */
export interface MindTree {
  nodeData: MindNode;
}

export interface WriteOptions {
  /** The deepest level at which a node without metadata still becomes a heading (1–6, default 3). */
  maxHeadingLevel?: number;
  /** Spaces per list nesting level (default 2); nesting uses it clamped to 2–5. */
  listIndent?: number;
}

/** An anchor definition at the end of a text: "^" and an id. */
export interface AnchorMatch {
  /** Position of the "^". */
  index: number;
  /** 1 + the id's length. */
  length: number;
  id: string;
}

/** An anchor reference "[[#^id|label]]" in a text. */
export interface AnchorLink {
  index: number;
  length: number;
  id: string;
  /** The label trimmed, or the id when the label is missing or blank. */
  label: string;
}

/** Body lines and node keys, both ways, for the editor's folds. */
export interface LineKeyMaps {
  lineToKey: Map<number, string>;
  keyToLine: Map<string, number>;
}

/** The diagram hook's part that node HTML uses: SVG already drawn for a source. */
export interface DiagramCache {
  cached(source: string): string | null | undefined;
}
