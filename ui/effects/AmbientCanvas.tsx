import { useEffect, useRef } from 'react';
import { startAmbientEffect, type CanvasEffect, type EffectParams } from './ambientRun';
import './ambient.css';

/** The full-window canvas of snow, leaves or waves; a change of any setting starts a new run. */
export function AmbientCanvas({ effect, amount, speed, scale, opacity }: { effect: CanvasEffect } & EffectParams) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    if (!canvas.current) return undefined;
    return startAmbientEffect(canvas.current, effect, { amount, speed, scale, opacity });
  }, [effect, amount, speed, scale, opacity]);
  return <canvas ref={canvas} className="bg-effect-canvas" aria-hidden="true" />;
}
