// The graph-canvas map view: the store-connected host, the view that knows
// only its props, and the pure pieces they are built from.
export { edgeTypeFor, fishbonePath, toFlowEdges } from './edges';
export { mindTitleFor } from './hostValues';
export { MindFlowHost } from './MindFlowHost';
export { MindFlowView, type MindFlowViewProps } from './MindFlowView';
export { fillMindOptions, layoutOptionsFor, mergeMindLabels, mindViewDefaults, type MindViewLabels, type MindViewOptions } from './options';
