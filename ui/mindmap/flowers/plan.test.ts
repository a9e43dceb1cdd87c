import { describe, expect, it } from 'vitest';
import { stemCurve, type GardenNodeBox, type Point } from './anchors';
import { gardenBoxesOf, type GardenSourceNode } from './boxes';
import { buildGardenPlan, gardenPlanTooLarge, GARDEN_LIMITS } from './plan';

// A root 100 × 120 at the origin: its top edge at −60, the plan's corner at (−85, −145).
const root: GardenNodeBox = { id: 'r', parentId: null, x: 0, y: 0, width: 100, height: 120, depth: 0, branchIndex: -1, flowerSide: 'top' };
// Right of the root in a side map: top −15, baseline 12, its bloom at its left end.
const right: GardenNodeBox = { id: 'a', parentId: 'r', x: 200, y: 0, width: 80, height: 30, depth: 1, branchIndex: 0, flowerSide: 'left' };
const beyond: GardenNodeBox = { id: 'b', parentId: 'a', x: 400, y: 0, width: 60, height: 30, depth: 2, branchIndex: 0, flowerSide: 'left' };
const below: GardenNodeBox = { id: 'c', parentId: 'a', x: 150, y: 200, width: 60, height: 30, depth: 2, branchIndex: 0, flowerSide: 'right' };
const shift = ([x, y]: Point): Point => [x + 85, y + 145];

describe('buildGardenPlan', () => {
  it('draws nothing for no boxes', () => {
    expect(buildGardenPlan([])).toBeNull();
  });

  it('gives a lone root one large bloom above its label, no stems and a plan 170 px larger each way', () => {
    const plan = buildGardenPlan([root])!;
    expect(plan).toMatchObject({ origin: [-85, -145], width: 270, height: 290, stems: [], unit: 34 });
    expect(plan.blooms).toEqual([{ at: shift([50, -24]), radius: 34, facing: -Math.PI / 2, flower: 0, variant: 0 }]);
    // The label below the 72 px bloom band, grown by 3 px each way.
    expect(plan.keepOut).toEqual([{ x: -3 + 85, y: 12 - 3 + 145, width: 106, height: 54 }]);
  });

  it('puts a right child\'s bloom at its left end on the baseline, with a stem from the root and one along the underline', () => {
    const plan = buildGardenPlan([root, right])!;
    expect(plan.blooms[1]).toEqual({ at: shift([219, 12]), radius: 17, facing: -0.35, flower: 1, variant: 1 });
    expect(plan.keepOut[1]).toEqual({ x: 238 - 3 + 85, y: -15 - 3 + 145, width: 42 + 6, height: 24 + 6 });
    const [branch, underline] = plan.stems;
    expect(branch!.line).toEqual(stemCurve([50, -24], [219, 12], true, 100 * 1.3 + 34).map(shift));
    expect(branch!.widths).toEqual([4.2, 2.6]);
    expect(underline!.line).toEqual([shift([219, 12]), shift([249.5, 12]), shift([280, 12])]);
    expect(underline!.widths[0]).toBe(2.6);
    expect(underline!.widths[1]).toBeCloseTo(0.39, 9);
  });

  it.each<[string, GardenNodeBox, number, Point]>([
    ['children beyond the underline: the stems start at its end, which stays thick', beyond, 2.08, [280, 12]],
    ['children below: the stems start at the bloom, the underline tapers', below, 0.39, [219, 12]],
  ])('%s', (_name, child, endWidth, start) => {
    const plan = buildGardenPlan([root, right, child])!;
    expect(plan.stems[1]!.widths[1]).toBeCloseTo(endWidth, 9);
    expect(plan.stems[2]!.line[0]).toEqual(shift(start));
    expect(plan.stems[2]!.widths).toEqual([2.6, 1.7]);
  });

  it('gives the root flower and colour 0 and a node on the third branch 3', () => {
    const third = { ...right, id: 't', branchIndex: 2, depth: 3, flowerSide: 'right' as const };
    const plan = buildGardenPlan([root, third])!;
    expect(plan.blooms.map((b) => [b.flower, b.variant, b.radius])).toEqual([
      [0, 0, 34],
      [3, 3, 8],
    ]);
    expect(plan.blooms[1]!.facing).toBeCloseTo(Math.PI + 0.35, 9);
  });

  it('leaves out an unmeasured node and the stems to its children', () => {
    const record = (box: GardenNodeBox, measured: boolean): GardenSourceNode => ({
      id: box.id,
      position: { x: box.x + 0.3, y: box.y - 0.2 },
      measured: measured ? { width: box.width, height: box.height } : undefined,
      data: { parentId: box.parentId, depth: box.depth, branchIndex: box.branchIndex, flowerSide: box.flowerSide },
    });
    const boxes = gardenBoxesOf([record(root, true), record(right, false), record(beyond, true)]);
    expect(boxes).toEqual([root, beyond]);
    const plan = buildGardenPlan(boxes)!;
    expect(plan.blooms).toHaveLength(2);
    expect(plan.stems).toEqual([]);
  });
});

describe('stem curve', () => {
  it.each<[string, Point, Point, boolean, number, Point]>([
    ['horizontal', [0, 0], [100, 10], false, 0, [51.875, 5]],
    ['horizontal, leftwards', [0, 0], [-100, 0], false, 0, [-51.875, 0]],
    ['short: the control points reach at least 24 px', [0, 0], [10, 0], false, 0, [5.45, 0]],
    ['vertical', [0, 0], [10, 100], false, 0, [5, 51.875]],
    ['from a root bloom: out sideways by its reach first', [0, 0], [10, 100], true, 164, [66.5, 31.25]],
    ['from a root bloom, a short reach: sideways by at least 24 px', [0, 0], [-10, -100], true, 5, [-14, -31.25]],
  ])('%s', (_name, from, to, fromTop, reach, middle) => {
    const line = stemCurve(from, to, fromTop, reach);
    expect(line).toHaveLength(25);
    expect(line[0]).toEqual(from);
    expect(line[24]![0]).toBeCloseTo(to[0], 9);
    expect(line[24]![1]).toBeCloseTo(to[1], 9);
    expect(line[12]![0]).toBeCloseTo(middle[0], 9);
    expect(line[12]![1]).toBeCloseTo(middle[1], 9);
  });
});

describe('garden size limits', () => {
  const plan = (blooms: number, width: number, height: number) => ({
    width,
    height,
    stems: [],
    blooms: Array.from({ length: blooms }, () => ({ at: [0, 0] as [number, number], radius: 8, facing: 0 })),
    keepOut: [],
    unit: 34,
  });
  it.each([
    ['the largest allowed plan', plan(GARDEN_LIMITS.blooms, GARDEN_LIMITS.side, GARDEN_LIMITS.area / GARDEN_LIMITS.side), false],
    ['a map of 1,000 nodes', plan(1000, 3000, 16_000), false],
    ['one bloom too many', plan(GARDEN_LIMITS.blooms + 1, 500, 500), true],
    ['too wide', plan(3, GARDEN_LIMITS.side + 1, 500), true],
    ['too tall', plan(3, 500, GARDEN_LIMITS.side + 1), true],
    ['too large an area', plan(3, 10_001, 10_000), true],
  ])('%s', (_name, given, tooLarge) => {
    expect(gardenPlanTooLarge(given)).toBe(tooLarge);
  });
});
