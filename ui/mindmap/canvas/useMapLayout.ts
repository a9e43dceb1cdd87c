// The map's node records and edges as the canvas holds them, and the layout
// they come from: each layout keeps the records and edges of the last one
// where they still hold.
import { useCallback, useRef, useState, type RefObject } from 'react';
import type { Edge } from '@xyflow/react';
import { layoutMindTree, layoutMindTreeSteps, type MindLayout, type NodeSize } from '../layout';
import type { MindFlowCanvasProps } from './canvasProps';
import { edgeTypeFor, toFlowEdges } from './edges';
import type { CanvasModel } from './model';
import { layoutOptionsFor } from './options';
import { previousRecords } from './previous';
import type { MindNodeRecord } from './records';

export function useMapLayout(model: CanvasModel, sizes: ReadonlyMap<string, NodeSize>, props: RefObject<MindFlowCanvasProps>) {
  const [nodes, setNodesState] = useState<MindNodeRecord[]>([]);
  // The records as last handed to the canvas, read by the handlers between renders.
  const records = useRef<MindNodeRecord[]>([]);
  const [edges, setEdges] = useState<Edge[]>([]);

  const setNodes = useCallback((next: MindNodeRecord[]) => {
    records.current = next;
    setNodesState(next);
  }, []);

  // The last layout: the next one keeps its records where they still hold.
  const lastLayout = useRef<MindLayout | undefined>(undefined);
  const layoutNow = useCallback((): MindLayout | null => {
    const { direction, options, garden } = props.current;
    if (!model.root) return null;
    const layout = layoutMindTree(model.root, direction, sizes, layoutOptionsFor(options, garden !== undefined), lastLayout.current);
    lastLayout.current = layout;
    return layout;
  }, [model, sizes]);

  const layoutSteps = useCallback(
    function* (): Generator<number, MindLayout | null> {
      const { direction, options, garden } = props.current;
      if (!model.root) return null;
      const layout = yield* layoutMindTreeSteps(model.root, direction, sizes, layoutOptionsFor(options, garden !== undefined), lastLayout.current);
      lastLayout.current = layout;
      return layout;
    },
    [model, sizes],
  );

  // Edge records that still hold are kept (see `toFlowEdges`).
  const edgesOf = useCallback((layout: MindLayout, current: readonly Edge[]): Edge[] => {
    const { direction, options } = props.current;
    return toFlowEdges(layout.edges, options.themeColor, options.colorful, edgeTypeFor(direction, options), previousRecords(current));
  }, []);

  return { nodes, records, setNodes, edges, setEdges, layoutNow, layoutSteps, edgesOf };
}
