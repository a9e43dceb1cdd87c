// A short shake of the whole window content; one at a time.

const SHAKE_FRAMES: Keyframe[] = [
  { transform: 'translate(0, 0)' },
  { transform: 'translate(-5px, 2px)' },
  { transform: 'translate(5px, -3px)' },
  { transform: 'translate(-4px, 3px)' },
  { transform: 'translate(4px, -2px)' },
  { transform: 'translate(-2px, 1px)' },
  { transform: 'translate(0, 0)' },
];
const SHAKE_MS = 320;

let shaking = false;

/** Shakes the element "root" (else the body) for 320 ms; ignored while a shake runs or where elements cannot animate. */
export function shakeApp(): void {
  const target = document.getElementById('root') ?? document.body;
  if (!target || shaking || typeof target.animate !== 'function') return;
  shaking = true;
  const animation = target.animate(SHAKE_FRAMES, { duration: SHAKE_MS, easing: 'ease-in-out' });
  const done = () => {
    shaking = false;
  };
  animation.addEventListener('finish', done);
  animation.addEventListener('cancel', done);
}
