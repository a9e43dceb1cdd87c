// The celebrations a ticked task can set off: confetti, rings and fireworks,
// all drawn on the shared celebration canvas.
import { spawnParticles, spawnRings } from './celebrationCanvas';
import { confettiBurst, fireworksBurst, pickCelebrationColor, rippleRings } from './celebrationPhysics';

/** Six fireworks bursts, this far apart. */
const FIREWORKS_BURSTS = 6;
const FIREWORKS_INTERVAL_MS = 220;

/** A burst of 24 confetti squares from the window point. */
export function burstConfetti(x: number, y: number): void {
  spawnParticles(x, y, confettiBurst);
}

/** Two rings of one colour growing from the window point. */
export function rippleAt(x: number, y: number): void {
  const color = pickCelebrationColor();
  spawnRings(rippleRings.map(({ maxRadius, decay }) => ({ x, y, maxRadius, color, life: 1, decay })));
}

/** Six bursts of 60 particles at random points of the window's upper middle, 220 ms apart. */
export function launchFireworks(): void {
  const width = window.innerWidth;
  const height = window.innerHeight;
  for (let k = 0; k < FIREWORKS_BURSTS; k++) {
    setTimeout(() => {
      spawnParticles(width * (0.15 + Math.random() * 0.7), height * (0.15 + Math.random() * 0.45), fireworksBurst);
    }, k * FIREWORKS_INTERVAL_MS);
  }
}
