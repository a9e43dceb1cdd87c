// The task box put in front of a node's topic.
import { escapeHtml } from '../../document';
import type { TaskState } from '../../document/types';

/** HTML of a task box in the given state, followed by one space; the views toggle on clicks inside ".md-check". */
export function checkboxHtml(state: TaskState): string {
  const name = escapeHtml(state);
  return `<span class="md-check md-check--${name}" role="checkbox" aria-checked="${state === 'done'}" title="Toggle"></span> `;
}
