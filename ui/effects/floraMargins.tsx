import { useEffect, useRef } from 'react';
import { useAppStore } from '../app/store';
import { floraDocName } from './floraDoc';
import { watchFloraMargins, type GrownKey } from './floraMarginWatch';

/**
 * The flowers in the editor's margins: one full-window canvas whose gardens
 * grow in once per document, style, amount and size. A change of the opacity
 * only restyles the canvas.
 */
export function FloraMargins() {
  const canvas = useRef<HTMLCanvasElement>(null);
  const grown = useRef<GrownKey>({ key: null, scenes: new Map(), shown: null });
  const amount = useAppStore((s) => s.bgEffectAmount);
  const speed = useAppStore((s) => s.bgEffectSpeed);
  const scale = useAppStore((s) => s.bgEffectScale);
  const opacity = useAppStore((s) => s.bgEffectOpacity);
  const style = useAppStore((s) => s.bgFloraStyle);
  const doc = useAppStore((s) => floraDocName(s.filePath));

  useEffect(
    () => watchFloraMargins(canvas.current!, { doc, style, amount, speed, scale }, grown.current),
    [doc, style, amount, speed, scale],
  );

  return <canvas ref={canvas} className="bg-effect-canvas bg-effect-flora" aria-hidden="true" style={{ opacity: opacity / 100 }} />;
}
