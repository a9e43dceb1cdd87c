import type { CSSProperties } from 'react';
import { sunlightStyle } from './sunlightStyle';
import './sunlight.css';

/**
 * Warm light, the stripes of window blinds and drifting leaf shadows over the
 * whole window. Style sheet animations and one filter move it; no script runs
 * per frame, and a change of a setting only changes the style values.
 */
export function SunlightOverlay({ amount, speed, scale, opacity }: { amount: number; speed: number; scale: number; opacity: number }) {
  const style = sunlightStyle(amount, speed, scale, opacity) as unknown as CSSProperties;
  return (
    <div className="sunlight-overlay" aria-hidden="true" style={style}>
      <div className="sun-glow" />
      <div className="sun-bounce" />
      <div className="sun-blinds" />
      <div className="sun-dapple" />
      <svg className="sun-defs" aria-hidden="true">
        <filter id="fx-wind" x="-20%" y="-20%" width="140%" height="140%">
          <feTurbulence type="fractalNoise" numOctaves={2} seed={2} baseFrequency="0.004 0.008" result="noise">
            <animate
              attributeName="baseFrequency"
              dur="18s"
              keyTimes="0;0.33;0.66;1"
              values="0.004 0.006;0.008 0.011;0.006 0.005;0.004 0.006"
              repeatCount="indefinite"
            />
          </feTurbulence>
          <feDisplacementMap in="SourceGraphic" in2="noise" scale={40}>
            <animate attributeName="scale" dur="22s" keyTimes="0;0.25;0.5;0.75;1" values="40;60;85;60;40" repeatCount="indefinite" />
          </feDisplacementMap>
        </filter>
      </svg>
    </div>
  );
}
