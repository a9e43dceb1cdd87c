import { BaseEdge, type Edge, type EdgeProps } from '@xyflow/react';
import { fishbonePath, type FishboneEdgeData } from './edges';

/** A fishbone bone or rib, drawn in the edge record's style. */
export function FishboneEdge({ id, sourceX, sourceY, targetX, targetY, data, style }: EdgeProps<Edge<FishboneEdgeData, 'fishbone'>>) {
  return <BaseEdge id={id} path={fishbonePath(sourceX, sourceY, targetX, targetY, data)} style={style} />;
}
