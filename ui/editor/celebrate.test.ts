import { describe, expect, it } from 'vitest';
import { celebrationPlan, type CelebrationSwitches } from './celebrate';

const DEFAULTS: CelebrationSwitches = { checkboxConfetti: true, checkboxRipple: false, checkboxShake: false, checkboxFireworks: true };
const ALL_ON: CelebrationSwitches = { checkboxConfetti: true, checkboxRipple: true, checkboxShake: true, checkboxFireworks: true };
const ALL_OFF: CelebrationSwitches = { checkboxConfetti: false, checkboxRipple: false, checkboxShake: false, checkboxFireworks: false };

describe('celebrationPlan', () => {
  it.each([
    ['defaults, a task still open', DEFAULTS, '- [x] a\n- [ ] b', { confetti: true, ripple: false, shake: false, fireworks: false }],
    ['defaults, the last open task ticked', DEFAULTS, '- [x] a\n- [-] b\n- [X] c', { confetti: true, ripple: false, shake: false, fireworks: true }],
    ['defaults, a "doing" task left', DEFAULTS, '- [x] a\n- [/] b', { confetti: true, ripple: false, shake: false, fireworks: false }],
    ['only numbered tasks: no fireworks', DEFAULTS, '1. [x] a\n2. [x] b', { confetti: true, ripple: false, shake: false, fireworks: false }],
    ['all switched on', ALL_ON, '- [x] a', { confetti: true, ripple: true, shake: true, fireworks: true }],
    ['all switched off', ALL_OFF, '- [x] a', { confetti: false, ripple: false, shake: false, fireworks: false }],
  ])('%s', (_name, switches, text, expected) => {
    expect(celebrationPlan(switches, text)).toEqual(expected);
  });
});
