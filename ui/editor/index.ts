// The Markdown editor: the host component, the one active view, and the
// services other parts of the interface use (diagrams, image addresses,
// image-size and video notation, anchors and headings), the editor commands
// for menus and toolbars, and the list, fold and mode controls.
export { getActiveEditorView, resolveEditorView, setActiveEditorView } from './activeView';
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
export { copyAsHtml, editorCopy, editorCut, editorPaste, readClipboardUrl } from './clipboardCommands';
export {
  editorRedo,
  editorSelectAll,
  editorUndo,
  insertCodeBlock,
  insertDivider,
  insertTable,
  setHeadingLevel,
  setLinePrefix,
  toggleWrap,
  wrapSelection,
} from './editorCommands';
export { editorKeymap } from './editorKeymap';
export { focusModeEffect, focusModeExtension } from './focusMode';
export { applyEditorFoldedKeys, collectEditorFoldedKeys, syncEditorFoldedKeys } from './foldKeys';
export { foldRangeForLine } from './foldRanges';
export { foldingExtension } from './folding';
export { insertImage, insertLink, insertLinkMarkup, linkMarkupSpec } from './linkCommands';
export { indentListItems, listIndentKeymap, listItemTripleClick, outdentListItems } from './listIndent';
export { typewriterEffect, typewriterExtension } from './typewriter';
