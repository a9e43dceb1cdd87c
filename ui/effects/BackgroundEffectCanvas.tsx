import { useAppStore } from '../app/store';
import { AmbientCanvas } from './AmbientCanvas';
import { FloraMargins } from './floraMargins';
import { SunlightOverlay } from './SunlightOverlay';

/** The chosen background effect over the whole window; it never takes a pointer event. */
export function BackgroundEffectCanvas() {
  const effect = useAppStore((s) => s.bgEffect);
  const amount = useAppStore((s) => s.bgEffectAmount);
  const speed = useAppStore((s) => s.bgEffectSpeed);
  const scale = useAppStore((s) => s.bgEffectScale);
  const opacity = useAppStore((s) => s.bgEffectOpacity);
  const reach = useAppStore((s) => s.bgFloraIntrude);
  const params = { amount, speed, scale, opacity };
  switch (effect) {
    case 'none':
      return null;
    case 'sunlight':
      return <SunlightOverlay {...params} />;
    case 'flora':
      // With a reach into the text the editor draws bands instead.
      return reach === 0 ? <FloraMargins /> : null;
    default:
      return <AmbientCanvas effect={effect} {...params} />;
  }
}
