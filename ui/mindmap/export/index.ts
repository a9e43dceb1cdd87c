// The map as an image: the registry the menus and print ask, and the graph canvas's capture.
export {
  exportFlowImage,
  exportMapImage,
  withWholeMap,
  type CapturedNode,
  type FlowExportOptions,
  type MindImageFormat,
} from './flowCapture';
export { exportMindmapImage, mindmapFileStem, saveMindmapImage, setMindmapExporter, type MindmapExporter } from './registry';
export { collectPageCss, inlineImages } from './imageParts';
export type { DrawnMap } from './staticCopy';
export {
  buildTreeWidgetSvg,
  rasterizeSvg,
  registeredTreeWidget,
  serializeSvg,
  setTreeWidgetMap,
  type TreeWidgetSource,
} from './treeWidgetCapture';
