import { describe, expect, it } from 'vitest';
import { formatMessage, placeholderNames, type MessageParams } from './format';

describe('formatMessage', () => {
  it.each<[string, MessageParams | undefined, string]>([
    ['{n} packages', { n: 12 }, '12 packages'],
    ['{n} packages', undefined, '{n} packages'],
    ['{n} packages', {}, '{n} packages'],
    ['{n} packages', { count: 3 }, '{n} packages'],
    ['{done}/{total} tasks', { done: 0, total: 2 }, '0/2 tasks'],
    ['{pad}- a\n{pad}- b', { pad: '  ' }, '  - a\n  - b'],
    ['{a} and {b}', { a: '{b}', b: 'B' }, '{b} and B'],
    ['{ n } {} {n!} {-}', { n: 1, '': 2, 'n!': 3, '-': 4 }, '{ n } {} {n!} {-}'],
    ['{{n}}', { n: 5 }, '{5}'],
    ['{x}', { x: '$&' }, '$&'],
    ['{x}', { x: '$1$$$`' }, '$1$$$`'],
    ['{error}', { error: 'disk <full> & "gone"' }, 'disk <full> & "gone"'],
    ['{toString} {__proto__} {constructor}', {}, '{toString} {__proto__} {constructor}'],
    ['{snake_case2}', { snake_case2: 'ok' }, 'ok'],
    ['{名前}', { 名前: '値' }, '値'],
    ['{n}', { n: 1234567 }, '1234567'],
  ])('%j with %j gives %j', (text, params, expected) => {
    expect(formatMessage(text, params)).toBe(expected);
  });

  it('reads only the params’ own names', () => {
    const inherited = Object.create({ n: 'inherited' }) as MessageParams;
    expect(formatMessage('{n}', inherited)).toBe('{n}');
  });
});

describe('placeholderNames', () => {
  it('lists each placeholder as often as it occurs, sorted', () => {
    expect(placeholderNames('{v} of {c}, {v} {no way} {}')).toEqual(['c', 'v', 'v']);
    expect(placeholderNames('plain')).toEqual([]);
  });
});
