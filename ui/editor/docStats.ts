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

/** True for the characters JavaScript's `\s` matches (and `trim` removes). */
function isSpace(code: number): boolean {
  if (code <= 32) return code === 32 || (code >= 9 && code <= 13);
  if (code < 160) return false;
  return (
    code === 160 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

/**
 * The characters (code points other than line breaks) and the words (runs
 * without white space) of `text`, in one pass that builds no strings.
 */
function countCharsAndWords(text: string): { chars: number; words: number } {
  let chars = 0;
  let words = 0;
  let inWord = false;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code >= 0xdc00 && code <= 0xdfff && i > 0) {
      const before = text.charCodeAt(i - 1);
      // The second half of a pair: its code point is counted already.
      if (before >= 0xd800 && before <= 0xdbff) continue;
    }
    if (code !== 10 && code !== 13) chars += 1;
    if (isSpace(code)) inWord = false;
    else if (!inWord) {
      inWord = true;
      words += 1;
    }
  }
  return { chars, words };
}

/** The counts of `markdown`; a leading "---" block counts for nothing. */
export function computeDocStats(markdown: string): DocStats {
  // Only a block at the very start counts: most texts need no search at all.
  const match = markdown.startsWith('---') || markdown.startsWith('\uFEFF---') ? LEADING_BLOCK.exec(markdown) : null;
  const text = match && match.index === 0 ? markdown.slice(match[0].length) : markdown;
  const { chars, words } = countCharsAndWords(text);
  const readMinutes = words === 0 ? 0 : Math.max(1, Math.ceil(words / WORDS_PER_MINUTE));
  let tasksTotal = 0;
  let tasksDone = 0;
  for (const state of taskStates(text)) {
    tasksTotal += 1;
    if ('xX-'.includes(state)) tasksDone += 1;
  }
  return { chars, words, readMinutes, tasksDone, tasksTotal };
}
