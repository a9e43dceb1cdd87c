import { resolveMindRenderer } from '../app/settings';
import { useAppStore } from '../app/store';
import { MindFlowHost } from './canvas';
import { TreeWidgetMindView } from './treeWidget';

/** The active document as a mind map, drawn by the renderer the settings choose for its direction. */
export function MindmapView() {
  const renderer = useAppStore((s) => resolveMindRenderer(s.mindRenderer, s.mindDirection));
  return renderer === 'treeWidget' ? <TreeWidgetMindView /> : <MindFlowHost />;
}
