import { useEffect, useMemo, useState } from 'react';
import type { GardenRenderer } from '../../flowers/gardenClient';
import { gardenBoxesOf, type GardenSourceNode } from './boxes';
import { buildGardenPlan, gardenPlanTooLarge } from './plan';

/** The garden is asked for once the map's geometry has rested this long. */
export const GARDEN_DELAY_MS = 180;

interface ShownGarden {
  url: string;
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface GardenLayerProps {
  nodes: readonly GardenSourceNode[];
  /** (plan) → the garden image's URL, or null when there is none. */
  render: GardenRenderer;
  /** A plan beyond the size limits was left unsent. */
  onTooLarge?: () => void;
  /** Told whether a garden image is on show, on mount and whenever that changes; the map's edges stand in while none is. */
  onDrawn?: (drawn: boolean) => void;
}

/**
 * The garden image under the nodes, in map coordinates: asked for once the
 * rounded node boxes have rested, shown until a newer answer replaces it;
 * answers to older geometry count for nothing.
 */
export function GardenLayer({ nodes, render, onTooLarge, onDrawn }: GardenLayerProps) {
  const key = useMemo(() => JSON.stringify(gardenBoxesOf(nodes)), [nodes]);
  const [shown, setShown] = useState<ShownGarden | null>(null);
  const drawn = shown !== null;
  useEffect(() => {
    onDrawn?.(drawn);
    // Only a change of what is on show is news.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [drawn]);

  useEffect(() => {
    let current = true;
    const timer = setTimeout(() => {
      const plan = buildGardenPlan(JSON.parse(key));
      if (!plan || gardenPlanTooLarge(plan)) {
        if (plan) onTooLarge?.();
        setShown(null);
        return;
      }
      void render(plan).then((url) => {
        if (!current) return;
        setShown(url ? { url, x: plan.origin[0], y: plan.origin[1], w: plan.width, h: plan.height } : null);
      });
    }, GARDEN_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
    // `onTooLarge` only reports; a new one is no new geometry.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key, render]);

  if (!shown) return null;
  return (
    <img
      className="rf-garden"
      src={shown.url}
      alt=""
      draggable={false}
      style={{
        position: 'absolute',
        transform: `translate(${shown.x}px, ${shown.y}px)`,
        width: `${shown.w}px`,
        height: `${shown.h}px`,
        zIndex: -1,
        pointerEvents: 'none',
      }}
    />
  );
}
