// Task lines of a document: a bullet ("-", "*" or "+"), one space and a
// bracketed state. Items of numbered lists are not tasks here.

const TASK_LINE = /^[ \t]*[-*+] \[([ xX/?!-])\]/gm;
/** States still to do: todo, doing, review and important. */
const OPEN_STATES = ' /?!';

/** The state character of each task line of `text`, in order. */
export function* taskStates(text: string): Generator<string> {
  for (const task of text.matchAll(TASK_LINE)) yield task[1]!;
}

/** How many tasks `text` has, and how many of them are still open. */
export function countOpenTasks(text: string): { total: number; open: number } {
  let total = 0;
  let open = 0;
  for (const state of taskStates(text)) {
    total += 1;
    if (OPEN_STATES.includes(state)) open += 1;
  }
  return { total, open };
}
