// The status bar's counts of a document: characters, words, reading time
// and tasks, leaving out a leading "---" block.
import { taskStates } from './taskCount';

/** The counts the status bar shows. */
export interface DocStats {
  chars: number;
  words: number;
  readMinutes: number;
  tasksDone: number;
  tasksTotal: number;
}

/** Reading speed behind `readMinutes`. */
export const WORDS_PER_MINUTE = 200;

const LEADING_BLOCK = /^\uFEFF?---\r?\n[\s\S]*?^---[ \t]*(?:\r?\n|$)/m;

/** The counts of `markdown`; a leading "---" block counts for nothing. */
export function computeDocStats(markdown: string): DocStats {
  const match = LEADING_BLOCK.exec(markdown);
  const text = match && match.index === 0 ? markdown.slice(match[0].length) : markdown;
  let chars = 0;
  for (const ch of text) if (ch !== '\n' && ch !== '\r') chars += 1;
  const trimmed = text.trim();
  const words = trimmed === '' ? 0 : trimmed.split(/\s+/).length;
  const readMinutes = words === 0 ? 0 : Math.max(1, Math.ceil(words / WORDS_PER_MINUTE));
  let tasksTotal = 0;
  let tasksDone = 0;
  for (const state of taskStates(text)) {
    tasksTotal += 1;
    if ('xX-'.includes(state)) tasksDone += 1;
  }
  return { chars, words, readMinutes, tasksDone, tasksTotal };
}
