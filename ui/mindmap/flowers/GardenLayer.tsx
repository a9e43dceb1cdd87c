import { useStore, useStoreApi } from '@xyflow/react';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { releaseGardenUrl, type GardenRenderer } from '../../flowers/gardenClient';
import { gardenBoxesOf, type GardenSourceNode } from './boxes';
import { buildGardenPlan, gardenPlanTooLarge, type MindGardenPlan } from './plan';
import { gardenScaleFor, screenPixelsPerUnit, sharperGardenScale } from './sharpness';
import { setGardenVector } from './vectorGarden';

/** The garden is asked for once the map's geometry has rested this long. */
export const GARDEN_DELAY_MS = 180;

interface ShownGarden {
  url: string;
  /** The image element, decoded before it is shown. */
  image: HTMLImageElement;
  /** The geometry it was drawn for (the change key) and its plan. */
  key: string;
  plan: MindGardenPlan;
  /** Raster pixels per map unit. */
  scale: number;
}

export interface GardenLayerProps {
  nodes: readonly GardenSourceNode[];
  /** (plan, form) → the garden image's URL, or null when there is none. */
  render: GardenRenderer;
  /** A plan beyond the size limits was left unsent. */
  onTooLarge?: () => void;
  /** Told whether a garden image is on show, on mount and whenever that changes; the map's edges stand in while none is. */
  onDrawn?: (drawn: boolean) => void;
}

/**
 * The garden's image element for `url`, once decoded (off the page's thread
 * where the browser can): this same element is then shown, so showing it
 * decodes nothing.
 */
async function decodedImage(url: string, plan: MindGardenPlan): Promise<HTMLImageElement> {
  const image = new Image();
  image.className = 'rf-garden';
  image.alt = '';
  image.draggable = false;
  image.decoding = 'async';
  Object.assign(image.style, {
    position: 'absolute',
    transform: `translate(${plan.origin[0]}px, ${plan.origin[1]}px)`,
    width: `${plan.width}px`,
    height: `${plan.height}px`,
    zIndex: '-1',
    pointerEvents: 'none',
  });
  image.src = url;
  if (typeof image.decode === 'function') await image.decode().catch(() => {});
  return image;
}

/**
 * The garden image under the nodes, in map coordinates: a raster drawn by
 * the garden worker, asked for once the rounded node boxes have rested and
 * shown until a newer answer replaces it; answers to older geometry count
 * for nothing. Zoomed in past twice its pixels, it is drawn again sharper.
 */
export function GardenLayer({ nodes, render, onTooLarge, onDrawn }: GardenLayerProps) {
  const key = useMemo(() => JSON.stringify(gardenBoxesOf(nodes)), [nodes]);
  const [shown, setShown] = useState<ShownGarden | null>(null);
  const flow = useStoreApi();
  const pixelsPerUnit = () => screenPixelsPerUnit(flow.getState().transform[2], window.devicePixelRatio);
  const sharper = useStore((s) =>
    shown ? sharperGardenScale(shown.plan, shown.scale, screenPixelsPerUnit(s.transform[2], window.devicePixelRatio)) : null,
  );
  const drawn = shown !== null;
  useEffect(() => {
    onDrawn?.(drawn);
    // Only a change of what is on show is news.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [drawn]);
  // A raster no longer shown is let go.
  useEffect(() => (shown ? () => releaseGardenUrl(shown.url) : undefined), [shown]);

  /**
   * Asks for the plan's raster at `scale`; once `called` is aborted the
   * answer counts for nothing, and the request is called off in the worker.
   * A sharper copy that fails leaves the garden on show as it is.
   */
  const ask = (plan: MindGardenPlan, scale: number, called: AbortSignal, sharper = false): void => {
    const drawnFor = key;
    void render(plan, { raster: scale }, called).then(async (url) => {
      const image = url ? await decodedImage(url, plan) : null;
      if (called.aborted || (sharper && !url)) {
        if (url) releaseGardenUrl(url);
        return;
      }
      setShown(url && image ? { url, image, key: drawnFor, plan, scale } : null);
    });
  };

  useEffect(() => {
    const called = new AbortController();
    const timer = setTimeout(() => {
      const plan = buildGardenPlan(JSON.parse(key));
      if (!plan || gardenPlanTooLarge(plan)) {
        if (plan) onTooLarge?.();
        setShown(null);
        return;
      }
      ask(plan, gardenScaleFor(plan, pixelsPerUnit()), called.signal);
    }, GARDEN_DELAY_MS);
    return () => {
      called.abort();
      clearTimeout(timer);
    };
    // `onTooLarge` only reports; a new one is no new geometry.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key, render]);

  // Zoomed in past twice the raster's pixels: the same garden again, sharper, once the zoom has rested.
  useEffect(() => {
    // A garden of older geometry waits for its successor instead.
    if (!shown || shown.key !== key || sharper === null) return;
    const called = new AbortController();
    const timer = setTimeout(() => {
      const scale = sharperGardenScale(shown.plan, shown.scale, pixelsPerUnit());
      if (scale !== null) ask(shown.plan, scale, called.signal, true);
    }, GARDEN_DELAY_MS);
    return () => {
      called.abort();
      clearTimeout(timer);
    };
    // `ask` and the zoom read when the timer fires are the newest; the deps say when to look again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [shown, sharper, key, render]);

  const slot = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const { image, plan } = shown ?? {};
    if (!image || !plan || !slot.current) return;
    slot.current.replaceChildren(image);
    setGardenVector(image, () => render(plan, 'svg'));
  }, [shown, render]);

  if (!shown) return null;
  // The image itself is the decoded element, put in place above; the slot takes no room of its own.
  return <div ref={slot} style={{ display: 'contents' }} />;
}
