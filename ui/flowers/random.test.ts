import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { Rng, hashString, seedValue } from './random';
import { nativeFloraCli } from './gardenFixture.test-support';

const cli = (...args: string[]) => execFileSync(nativeFloraCli, args, { encoding: 'utf8' });
const draws = (g: Rng, count: number) => [`base ${g.base}`, ...Array.from({ length: count }, () => String(g.next()))].join('\n') + '\n';

describe('the TypeScript generator and hash against the engine', () => {
  const texts = ['', 'a', '7', '장미🌹', '\ud83c', 'x\udc00y', 'peony'.repeat(300)];
  it('hashes texts as the engine does, lone surrogates included', () => {
    const file = join(mkdtempSync(join(tmpdir(), 'flora-hash-')), 'texts.json');
    writeFileSync(file, JSON.stringify(texts));
    expect(cli('hash', '--json', file)).toBe(texts.map((t) => `${hashString(t)}\n`).join(''));
  });

  it.each([
    ['--seed', '7', 7],
    ['--seed-text', '7', '7'],
    ['--seed', '-1', -1],
    ['--seed', '3.9', 3.9],
    ['--seed', 'NaN', NaN],
    ['--seed', 'inf', Infinity],
    ['--seed-text', 'untitled', 'untitled'],
  ] as const)('draws the same numbers for %s %s', (flag, text, seed) => {
    expect(cli('rng', flag, text, '--count', '12')).toBe(draws(new Rng(seed), 12));
  });

  it('forks as the engine does, whatever was drawn before', () => {
    const g = new Rng(42);
    for (let k = 0; k < 10; k++) g.next();
    expect(cli('rng', '--seed', '42', '--skip', '10', '--fork', 'petal/3', '--fork', '2.5', '--count', '6')).toBe(
      draws(g.fork('petal/3').fork(2.5), 6),
    );
  });

  it('reduces seeds as ToUint32 does', () => {
    expect([seedValue(NaN), seedValue(-Infinity), seedValue(-1), seedValue(2 ** 32 + 5), seedValue(3.9)]).toEqual([0, 0, 4294967295, 5, 3]);
  });

  it('picks, ranges and weighs from its draws', () => {
    const a = new Rng('x');
    const b = new Rng('x');
    const u = b.next();
    expect(a.int(2, 5)).toBe(2 + Math.floor(4 * u));
    expect(a.pick([])).toBeUndefined();
    expect(a.weighted(['a', 'b', 'c'], (s) => (s === 'b' ? 1 : NaN))).toBe('b');
    expect(a.weighted(['a'], () => 0)).toBeUndefined();
  });
});
