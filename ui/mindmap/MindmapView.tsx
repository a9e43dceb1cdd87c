import { MindFlowHost } from './canvas';

/**
 * The active document as a mind map. The graph canvas draws every direction
 * for now; the tree-widget renderer, where the settings choose it, is still
 * to come, and the canvas stands in for it.
 */
export function MindmapView() {
  return <MindFlowHost />;
}
