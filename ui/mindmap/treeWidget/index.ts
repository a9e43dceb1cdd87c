// The tree-widget map view: the view, and the pieces it is built from.
export { TreeWidgetMindView } from './TreeWidgetMindView';
export { TreeWidgetNodeBar } from './TreeWidgetNodeBar';
export { attachTreeWidgetPanZoom } from './panZoom';
export { treeWidgetTheme } from './theme';
export type { TreeWidget } from './renderer';
