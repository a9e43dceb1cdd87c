// Task markers: the one character between brackets at the start of an item.
import type { TaskState } from './types';

const STATES: Record<string, TaskState> = {
  ' ': 'todo',
  x: 'done',
  X: 'done',
  '-': 'cancelled',
  '/': 'doing',
  '?': 'review',
  '!': 'important',
};

const MARKERS: Record<TaskState, string> = {
  todo: ' ',
  done: 'x',
  cancelled: '-',
  doing: '/',
  review: '?',
  important: '!',
};

/** In the engine's numbering: 0 for none, then todo … important. */
export const TASK_CODES: readonly TaskState[] = ['todo', 'done', 'cancelled', 'doing', 'review', 'important'];

/** The state a marker character stands for, or undefined for any other character. */
export function taskStateFromChar(marker: string): TaskState | undefined {
  return Object.hasOwn(STATES, marker) ? STATES[marker] : undefined;
}

/** The marker written for a state ("x" for done). */
export function taskCharFromState(state: TaskState): string {
  return MARKERS[state];
}
