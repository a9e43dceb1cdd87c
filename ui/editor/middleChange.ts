// The smallest change that turns one text into another: the differing middle
// between their common prefix and common suffix.

/** One replacement of `from`–`to` in the old text by `insert`. */
export interface MiddleChange {
  from: number;
  to: number;
  insert: string;
}

/** The one replacement that turns `oldText` into `newText`, or null when they are equal. */
export function middleChange(oldText: string, newText: string): MiddleChange | null {
  if (oldText === newText) return null;
  const shorter = Math.min(oldText.length, newText.length);
  let prefix = 0;
  while (prefix < shorter && oldText.charCodeAt(prefix) === newText.charCodeAt(prefix)) prefix++;
  let oldEnd = oldText.length;
  let newEnd = newText.length;
  while (oldEnd > prefix && newEnd > prefix && oldText.charCodeAt(oldEnd - 1) === newText.charCodeAt(newEnd - 1)) {
    oldEnd--;
    newEnd--;
  }
  return { from: prefix, to: oldEnd, insert: newText.slice(prefix, newEnd) };
}
