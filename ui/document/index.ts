// The document model: the Markdown body as a mind tree and back, the text
// conventions of a document (frontmatter lines, line endings, anchors, task
// markers, CSV) and node keys for folds.
export type {
  AnchorLink,
  AnchorMatch,
  DiagramCache,
  LineKeyMaps,
  MindNode,
  MindTree,
  NodeMetadata,
  TaskState,
  WriteOptions,
} from './types';
export { anchorIdOf, anchorLinkTarget, findAnchorDef, findAnchorLinks, newAnchorId, stripAnchorDef } from './anchors';
export { parseCsv } from './csv';
export { applyEol, detectEol, normalizeEol } from './eol';
export { documentHtml, type ImageAltRange, type RenderedDocument } from './document-html';
export { ensureFoldAnchors, foldedIdsToKeys } from './folds';
export {
  composeDocument,
  hasMindmapPlugin,
  readBanner,
  readFoldedIds,
  readMindmapFlora,
  readMindmapType,
  splitFrontmatter,
  writeFoldedIds,
  writeMindmapFlora,
  writeMindmapType,
} from './frontmatter';
export {
  applyFoldedKeys,
  collectFoldedKeys,
  keyOfNode,
  nodeWithKey,
  walkSomeNodeKeys,
  nodeKeySegment,
  nodeLineKeyMaps,
  pathToAnchor,
  walkNodeKeys,
} from './keys';
export {
  answerTree,
  markdownToMindTree,
  markdownToMindTreeReusing,
  markdownToMindTreeSteps,
  mindTreeFromParseSteps,
  nodeSource,
  parseAnswer,
  type AnswerTree,
  type NodeSource,
} from './mind-tree';
export { parseOffThread } from './parseOffThread';
export { contentBlocksToHtml, csvTableHtml, escapeHtml, installDiagramCache, MAP_TOPIC_CHARS, topicsToHtml, topicToHtml } from './node-html';
export { taskCharFromState, taskStateFromChar } from './tasks';
export { inferNodeMetadata, mindTreeToMarkdown, WriteBackError } from './write';
