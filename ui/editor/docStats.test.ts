import { describe, expect, it } from 'vitest';
import { computeDocStats } from './docStats';

describe('document statistics', () => {
  it.each([
    // name, text, chars, words, minutes, done, total
    ['an empty document', '', 0, 0, 0, 0, 0],
    ['one word', 'hello', 5, 1, 1, 0, 0],
    ['200 words', 'w '.repeat(200), 400, 200, 1, 0, 0],
    ['201 words', 'w '.repeat(201), 402, 201, 2, 0, 0],
    ['line breaks are no characters, spaces and tabs are', 'a b\r\n\tc\n', 5, 3, 1, 0, 0],
    ['an emoji of one code point counts once', '😀 x', 3, 2, 1, 0, 0],
    ['a lone half of a pair counts once', '\uD800 \uDC00x', 4, 2, 1, 0, 0],
    ['white space beyond ASCII parts words', 'a\u00A0b\u2003c\u3000d\uFEFFe', 9, 5, 1, 0, 0],
    ['markup counts as words', '# -', 3, 2, 1, 0, 0],
    ['blank text has no words', ' \n\t \n', 3, 0, 0, 0, 0],
    ['tasks: done, cancelled and open', '- [x] a\n* [X] b\n+ [-] c\n  - [ ] d\n- [/] e\n- [?] f\n- [!] g', 51, 22, 1, 3, 7],
    ['no task: ordered marker, two spaces, unknown box', '1. [x] a\n-  [x] b\n- [y] c', 23, 9, 1, 0, 0],
    ['a leading block is left out', '---\ntitle: x\n---  \nbody', 4, 1, 1, 0, 0],
    ['a leading block after a byte-order mark', '\uFEFF---\na: - [x] t\n---\nbody', 4, 1, 1, 0, 0],
    ['a "---" block later in the text counts', 'x\n---\na\n---\n', 8, 4, 1, 0, 0],
    ['an unclosed leading block counts', '---\nbody', 7, 2, 1, 0, 0],
  ])('%s', (_, text, chars, words, readMinutes, tasksDone, tasksTotal) => {
    expect(computeDocStats(text)).toEqual({ chars, words, readMinutes, tasksDone, tasksTotal });
  });
});
