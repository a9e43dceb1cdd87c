import { describe, expect, it } from 'vitest';
import { countOpenTasks } from './taskCount';

describe('countOpenTasks', () => {
  it.each([
    ['todo', '- [ ] a', { total: 1, open: 1 }],
    ['doing', '- [/] a', { total: 1, open: 1 }],
    ['review', '- [?] a', { total: 1, open: 1 }],
    ['important', '- [!] a', { total: 1, open: 1 }],
    ['done', '- [x] a', { total: 1, open: 0 }],
    ['done, capital', '- [X] a', { total: 1, open: 0 }],
    ['cancelled', '- [-] a', { total: 1, open: 0 }],
    ['the other bullets, indented by spaces and tabs', '* [ ] a\n  + [x] b\n\t- [ ] c', { total: 3, open: 2 }],
    ['numbered lists are not counted', '1. [ ] a\n2) [x] b', { total: 0, open: 0 }],
    ['two spaces after the bullet', '-  [ ] a', { total: 0, open: 0 }],
    ['an unknown state', '- [y] a', { total: 0, open: 0 }],
    ['a bullet without a box', '- a\n- [] b', { total: 0, open: 0 }],
    ['Windows line breaks', '- [x] a\r\n- [ ] b\r\n', { total: 2, open: 1 }],
    ['all done after the last tick', 'Intro\n\n- [x] a\n- [-] b\n1. [ ] c\n- [X] d', { total: 3, open: 0 }],
    ['no text', '', { total: 0, open: 0 }],
  ])('%s', (_name, text, expected) => {
    expect(countOpenTasks(text)).toEqual(expected);
  });
});
