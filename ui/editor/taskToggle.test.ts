import { describe, expect, it } from 'vitest';
import { taskToggleChange } from './taskToggle';
import { stateWith } from './testState';

describe('taskToggleChange', () => {
  it.each([
    ['- [ ] a', { from: 2, to: 5, insert: '[x]', ticked: true }],
    ['- [-] a', { from: 2, to: 5, insert: '[x]', ticked: true }],
    ['- [/] a', { from: 2, to: 5, insert: '[x]', ticked: true }],
    ['- [?] a', { from: 2, to: 5, insert: '[x]', ticked: true }],
    ['- [!] a', { from: 2, to: 5, insert: '[x]', ticked: true }],
    ['- [x] a', { from: 2, to: 5, insert: '[ ]', ticked: false }],
    ['- [X] a', { from: 2, to: 5, insert: '[ ]', ticked: false }],
  ])('%j', (doc, expected) => {
    expect(taskToggleChange(stateWith(doc, [0]), 2)).toEqual(expected);
  });
  it('finds no marker in plain text', () => {
    expect(taskToggleChange(stateWith('- a', [0]), 2)).toBeNull();
  });
});
