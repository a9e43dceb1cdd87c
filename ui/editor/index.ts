// The Markdown editor: the host component, the one active view, and the
// services other parts of the interface use (diagrams, image addresses,
// image-size and video notation, anchors and headings).
export { getActiveEditorView, setActiveEditorView } from './activeView';
export { MarkdownEditor } from './MarkdownEditor';
export { anchorExtension, jumpToAnchor, findAnchoredLine, anchoredLineText } from './anchors';
export {
  cachedMermaidSvg,
  diagramRenderer,
  loadDiagramRenderer,
  renderMermaid,
  renderMermaidInto,
  renderMermaidSvg,
  type DiagramRenderer,
} from './diagramService';
export { docsModeEffect } from './docsMode';
export { Highlight, FileLinkWithSpaces, ExtendedTaskList } from './grammar';
export { parseImageSizeAlt, youtubeIframeAllow, youtubeVideoId, type ImageSizeAlt } from './imageNotation';
export { resolveImageSrc } from './imageSrc';
export { headingSlug, jumpToHeadingSlug, linkTargetAtCoords } from './linkTargets';
export { livePreviewExtension } from './livePreview';
export { editorHighlightStyle } from './markdownSyntax';
