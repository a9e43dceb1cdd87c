import { describe, expect, it } from 'vitest';
import { openGeometrySwitch, type GeometryHost } from './geometrySwitch';

interface Pending<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(reason: Error): void;
}

function pending<T>(): Pending<T> {
  let resolve!: (value: T) => void;
  let reject!: (reason: Error) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** A host whose answers the test gives, one by one. */
function scriptedHost() {
  const reads: Pending<unknown>[] = [];
  const writes: Array<{ enabled: boolean; answer: Pending<unknown> }> = [];
  const host: GeometryHost = {
    get: () => {
      const read = pending<unknown>();
      reads.push(read);
      return read.promise;
    },
    set: (enabled) => {
      const answer = pending<unknown>();
      writes.push({ enabled, answer });
      return answer.promise;
    },
  };
  return { host, reads, writes };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function openSwitch() {
  const scripted = scriptedHost();
  const shown: boolean[] = [];
  const geometry = openGeometrySwitch(scripted.host, (on) => shown.push(on));
  return { ...scripted, geometry, shown };
}

describe('the remember-geometry switch', () => {
  it.each([
    [true, true],
    [false, false],
    ['true', false],
    [1, false],
    [null, false],
  ])('the host answering %j shows %s', async (answer, on) => {
    const { geometry, reads } = openSwitch();
    expect(geometry.on()).toBe(false);
    reads[0]!.resolve(answer);
    await settle();
    expect(geometry.on()).toBe(on);
  });

  it('a failed read leaves it off', async () => {
    const { geometry, reads, shown } = openSwitch();
    reads[0]!.reject(new Error('config directory unavailable'));
    await settle();
    expect(geometry.on()).toBe(false);
    expect(shown).toEqual([]);
  });

  it('a click flips it at once and writes the new position', () => {
    const { geometry, writes } = openSwitch();
    geometry.click();
    expect(geometry.on()).toBe(true);
    expect(writes.map((w) => w.enabled)).toEqual([true]);
  });

  it('the host answer arriving after a click is dropped and the click stands', async () => {
    const { geometry, reads, writes } = openSwitch();
    geometry.click();
    writes[0]!.answer.resolve(null);
    reads[0]!.resolve(false);
    await settle();
    expect(geometry.on()).toBe(true);
  });

  it('a failed write puts back the position from before its own click', async () => {
    const { geometry, reads, writes } = openSwitch();
    reads[0]!.resolve(true);
    await settle();
    geometry.click();
    geometry.click();
    expect(writes.map((w) => w.enabled)).toEqual([false, true]);
    writes[1]!.answer.reject(new Error('Permission denied'));
    await settle();
    expect(geometry.on()).toBe(false);
    writes[0]!.answer.reject(new Error('Permission denied'));
    await settle();
    expect(geometry.on()).toBe(true);
  });

  it('answers after the dialog closed change nothing', async () => {
    const { geometry, reads, shown } = openSwitch();
    geometry.close();
    reads[0]!.resolve(true);
    await settle();
    geometry.click();
    expect(shown).toEqual([]);
    expect(geometry.on()).toBe(false);
  });
});
