import { describe, expect, it } from 'vitest';
import { boundsOf, createFitRules } from './useFit';
import type { MindNodeRecord } from './records';

type Event = 'build' | 'empty build' | 'relayout' | 'keep view';

/** Which events of the sequence made the map fit. */
function fitsOf(events: Event[]): Event[] {
  const rules = createFitRules();
  const fitted: Event[] = [];
  for (const event of events) {
    const fits =
      event === 'build' ? rules.afterBuild(true) : event === 'empty build' ? rules.afterBuild(false) : event === 'relayout' ? rules.afterRelayout() : (rules.keepView(), false);
    if (fits) fitted.push(event);
  }
  return fitted;
}

describe('when the map fits by itself', () => {
  it.each<[string, Event[], Event[]]>([
    ['the first build and the first relayout', ['build', 'relayout', 'build', 'relayout'], ['build', 'relayout']],
    ['a build without nodes waits for one with nodes', ['empty build', 'build', 'build'], ['build']],
    ['a moved view or an opened editor leaves the relayout fit out', ['build', 'keep view', 'relayout'], ['build']],
    ['a kept view leaves the first build fit in', ['keep view', 'build', 'relayout'], ['build']],
    ['a relayout before the first build fits', ['relayout', 'build'], ['relayout', 'build']],
  ])('%s', (_name, events, fits) => {
    expect(fitsOf(events)).toEqual(fits);
  });
});

const record = (id: string, x: number, y: number) => ({ id, position: { x, y } }) as MindNodeRecord;

describe('boundsOf', () => {
  it('spans the records at their sizes, with positions at the left edge and vertical centre', () => {
    const sizes = new Map([
      ['a', { width: 100, height: 20 }],
      ['b', { width: 50, height: 40 }],
    ]);
    expect(boundsOf([record('a', 0, 0), record('b', 200, 100)], sizes)).toEqual({ x: 0, y: -10, width: 250, height: 130 });
  });

  it('gives an unmeasured single node a box of at least one pixel', () => {
    expect(boundsOf([record('a', 5, 7)], new Map())).toEqual({ x: 5, y: 7, width: 1, height: 1 });
  });
});
