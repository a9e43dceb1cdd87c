// What ticking a task box sets off, as the user's switches choose: confetti
// and rings at the box, a shake, and fireworks once no open task is left.
import type { EditorView } from '@codemirror/view';
import { appStore } from '../app/store';
import { burstConfetti, launchFireworks, rippleAt } from '../effects/celebration/celebrations';
import { shakeApp } from '../effects/celebration/shake';
import { countOpenTasks } from './taskCount';

/** The celebration switches of the settings. */
export interface CelebrationSwitches {
  readonly checkboxConfetti: boolean;
  readonly checkboxRipple: boolean;
  readonly checkboxShake: boolean;
  readonly checkboxFireworks: boolean;
}

/** Which celebrations a tick sets off, given the switches and the document after the tick. */
export function celebrationPlan(switches: CelebrationSwitches, text: string) {
  let fireworks = false;
  if (switches.checkboxFireworks) {
    const { total, open } = countOpenTasks(text);
    fireworks = total > 0 && open === 0;
  }
  return { confetti: switches.checkboxConfetti, ripple: switches.checkboxRipple, shake: switches.checkboxShake, fireworks };
}

/** Celebrates a ticked task box at `rect`, its window rectangle from before the tick. */
export function celebrateCheckbox(view: EditorView, rect: DOMRect): void {
  const plan = celebrationPlan(appStore.getState(), view.state.doc.toString());
  const x = rect.left + rect.width / 2;
  const y = rect.top + rect.height / 2;
  if (plan.confetti) burstConfetti(x, y);
  if (plan.ripple) rippleAt(x, y);
  if (plan.shake) shakeApp();
  if (plan.fireworks) launchFireworks();
}
