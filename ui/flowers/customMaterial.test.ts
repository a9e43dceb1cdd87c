// A caller's own material: the engine calls its paint for every part and
// reads the ops it returns back into the scene.
import { describe, expect, it } from 'vitest';
import { flora, MATERIALS, PALETTES, type FloraMaterial, type FlowerPart, type PaintContext, type SceneOp } from './index';

/** One planted bloom on a short stem. */
const options = {
  width: 120,
  height: 140,
  flowers: ['daisy'],
  plant: { stems: [{ line: [[60, 130], [60, 62]], widths: [2, 1] }], blooms: [{ at: [60, 60], radius: 30, facing: -1.2 }] },
};

/** A material that fills each outline with its ink at a tone drawn from the part's generator, and records what it was given. */
function stamp(seen: { part: FlowerPart; context: PaintContext }[] = []): FloraMaterial {
  return {
    name: 'stamp',
    korean: '도장',
    surface: 'ink',
    paint: (part, context) => {
      seen.push({ part, context });
      const ink = part.ink === 'bloom' ? context.inks.bloom(part.variant) : context.inks[part.ink as 'leaf'];
      return [{ op: 'fill', subs: [{ pts: part.outline, closed: true, smooth: false }], paint: ink(context.rng.next()) }];
    },
  };
}

const fills = (ops: SceneOp[]) => ops.map((op) => (op.op === 'fill' ? op : null));

describe('a material record with its own paint', () => {
  it('paints every part into the drawing, the same for the same seed', () => {
    const seen: { part: FlowerPart; context: PaintContext }[] = [];
    const art = flora({ ...options, seed: 3, material: stamp(seen) });
    const ops = art.scene.ops;
    expect(ops.length).toBe(seen.length);
    expect(seen.length).toBeGreaterThan(5);
    expect(seen.map((s) => s.part.kind)).toContain('petal');
    expect(fills(ops).map((op) => op?.subs[0]!.pts)).toEqual(seen.map((s) => s.part.outline));
    // The record's surface is the drawing's ground, and the inks are the default palette's.
    expect(art.scene.background).toBe('#10233f');
    expect(seen[0]!.context.surface).toBe('#10233f');
    expect(seen[0]!.context.inks.raw).toEqual(PALETTES.garden);
    expect(seen[0]!.context.inks.leaf(1)).not.toBe(seen[0]!.context.inks.leaf(0));

    const again = flora({ ...options, seed: 3, material: stamp() });
    expect(again.toSVG()).toBe(art.toSVG());
    expect(flora({ ...options, seed: 4, material: stamp() }).toSVG()).not.toBe(art.toSVG());
  });

  it('paints a growing stem again for a frame', () => {
    const seen: { part: FlowerPart; context: PaintContext }[] = [];
    const art = flora({ ...options, seed: 3, material: stamp(seen) });
    const painted = seen.length;
    const frame = art.frame(0.05);
    expect(seen.length).toBeGreaterThan(painted);
    expect(seen.slice(painted).every((s) => s.part.kind === 'stem')).toBe(true);
    expect(frame.ops.length).toBeGreaterThan(0);
  });

  it('paints a record of the material table as its id', () => {
    expect(flora({ ...options, material: MATERIALS.gilt }).toSVG()).toBe(flora({ ...options, material: 'gilt' }).toSVG());
  });

  it.each([
    ['a paint that throws', { ...stamp(), paint: () => { throw new Error('out of ink'); } }, 'flora: material "stamp" failed to paint: out of ink'],
    ['a paint that answers no list', { ...stamp(), paint: () => 'ink' as unknown as SceneOp[] }, 'flora: material "stamp" must paint a list of scene ops'],
    ['a record without paint', { name: 'bare', korean: '', surface: 'paper' }, 'flora: material "bare" has no paint function'],
  ])('fails on %s with its message', (_, material, message) => {
    expect(() => flora({ ...options, material })).toThrow(new Error(message));
  });
});
