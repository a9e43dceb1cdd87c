// What the canvas reports back about its nodes and edges: selection, drawn
// sizes and drag positions of nodes, selection of edges, and the hovered node.
import { useCallback, type Dispatch, type RefObject, type SetStateAction } from 'react';
import { applyEdgeChanges, applyNodeChanges, type Edge, type EdgeChange, type NodeChange } from '@xyflow/react';
import { trackHover, type CanvasModel } from './model';
import { selectNodeRecords, type MindNodeRecord } from './records';

/**
 * The node a batch of changes selects: the first one selected, null when the
 * selected node is only deselected, undefined when the selection stays.
 */
export function selectionOf(changes: readonly NodeChange<MindNodeRecord>[], selectedId: string | null): string | null | undefined {
  let selected: string | null | undefined;
  for (const change of changes) {
    if (change.type !== 'select') continue;
    if (change.selected) selected ??= change.id;
    else if (change.id === selectedId && selected === undefined) selected = null;
  }
  return selected;
}

/** What the flow callbacks need of the canvas. */
export interface FlowChangesHost {
  model: CanvasModel;
  records: RefObject<MindNodeRecord[]>;
  setNodes(records: MindNodeRecord[]): void;
  setEdges: Dispatch<SetStateAction<Edge[]>>;
}

export function useFlowChanges({ model, records: recordsRef, setNodes, setEdges }: FlowChangesHost) {
  const onNodesChange = useCallback(
    (changes: NodeChange<MindNodeRecord>[]) => {
      const selected = selectionOf(changes, model.selectedId);
      // Positions change only while a node is dragged.
      const kept = changes.filter((change) => change.type === 'dimensions' || change.type === 'select' || change.type === 'position');
      let records = kept.length > 0 ? applyNodeChanges(kept, recordsRef.current) : recordsRef.current;
      if (selected !== undefined) {
        model.selectedId = selected;
        records = selectNodeRecords(records, selected);
      }
      if (records !== recordsRef.current) setNodes(records);
    },
    [model, setNodes],
  );

  const onNodeMouseEnter = useCallback((_: unknown, node: MindNodeRecord) => trackHover(model, node.id, true), [model]);
  const onNodeMouseLeave = useCallback((_: unknown, node: MindNodeRecord) => trackHover(model, node.id, false), [model]);
  const onEdgesChange = useCallback((changes: EdgeChange[]) => {
    const kept = changes.filter((change) => change.type === 'select');
    if (kept.length > 0) setEdges((current) => applyEdgeChanges(kept, current));
  }, []);

  return { onNodesChange, onNodeMouseEnter, onNodeMouseLeave, onEdgesChange };
}
