// The garden's boxes from the canvas's node records.
import type { GardenNodeBox } from './anchors';

/** What a node record carries that the garden reads. */
export interface GardenSourceNode {
  id: string;
  position: { x: number; y: number };
  measured?: { width?: number; height?: number };
  hidden?: boolean;
  data: { parentId: string | null; depth: number; branchIndex: number; flowerSide?: GardenNodeBox['flowerSide'] };
}

/** Rounded to a whole number, never −0 (the box list's JSON text is the garden's change key). */
const whole = (value: number): number => Math.round(value) || 0;

/** One rounded box per shown, measured record, in record order. */
export function gardenBoxesOf(nodes: readonly GardenSourceNode[]): GardenNodeBox[] {
  const boxes: GardenNodeBox[] = [];
  for (const node of nodes) {
    const width = node.measured?.width ?? 0;
    const height = node.measured?.height ?? 0;
    if (!width || !height || node.hidden) continue;
    const { parentId, depth, branchIndex, flowerSide } = node.data;
    boxes.push({
      id: node.id,
      parentId,
      x: whole(node.position.x),
      y: whole(node.position.y),
      width: whole(width),
      height: whole(height),
      depth,
      branchIndex,
      flowerSide: flowerSide ?? (depth === 0 ? 'top' : 'left'),
    });
  }
  return boxes;
}
