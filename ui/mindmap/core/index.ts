// What the map views and the editor share of the mind map: node badges and
// task boxes, branch colours, the theme variables of the map, and the static
// drawing of maps embedded in text. No React here: the editor bundles it.
export { branchColor, branchPalette } from './branchColors';
export { checkboxHtml } from './checkbox';
export { formatNodeNumber, nodeNumbering, type NodeNumber } from './numbering';
export { estimateRadialSize, estimateTextWidth, plainTopicText, type RadialSize } from './sizeEstimate';
export { renderStaticMindMapSvg, staticAttachPoint, staticEdgePath, type StaticBox, type StaticMindMapOptions } from './staticSvg';
export { mindCssAliases } from './themeAliases';
