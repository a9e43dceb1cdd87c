import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { describe, expect, it } from 'vitest';
import * as engine from './index';
import { engine as rawEngine, unwrap } from './engine';
import { STYLE_NAMES } from './styleNames';
import { gardenOptions } from './gardenProtocol';
import { gardenFixture, nativeFloraCli, smallGarden } from './gardenFixture.test-support';
import { bufferOf, type FloraScene } from './scene';

const { flora, STYLES, SPECIES_NAMES, MATERIAL_NAMES, resolveSpecies, hybrid, inventSpecies, paletteFrom, Rng } = engine;

describe('the flower engine module', () => {
  it('exports exactly the documented names', () => {
    expect(Object.keys(engine).sort()).toEqual(
      [
        'flora', 'drawScene', 'toSVG', 'svgDataURL', 'SPECIES', 'SPECIES_NAMES', 'PALETTES', 'MATERIALS', 'MATERIAL_NAMES',
        'SURFACES', 'STYLES', 'STYLE_NAMES', 'SPRAY_NAMES', 'resolveSpecies', 'inventSpecies', 'hybrid', 'paletteFrom',
        'Rng', 'hashString', 'rect', 'ellipse', 'polygon', 'subtract', 'mask', 'keepOut',
      ].sort(),
    );
  });

  it('has one style record per style id, in the same order, naming known tables', () => {
    expect(Object.keys(STYLES)).toEqual([...STYLE_NAMES]);
    for (const style of Object.values(STYLES)) {
      expect(MATERIAL_NAMES).toContain(style.material);
      expect(Object.keys(engine.PALETTES)).toContain(style.palette);
      expect(Object.keys(engine.SURFACES)).toContain(style.surface);
      for (const f of style.flowers) expect(SPECIES_NAMES).toContain(f);
      for (const s of style.sprays) expect(engine.SPRAY_NAMES).toContain(s);
    }
  });

  const knownStyles = STYLE_NAMES.join(', ');
  it.each([
    ['an unknown style, before the size', () => flora({ width: 0, height: 10, style: 'x' }), `flora: unknown style "x". Known: ${knownStyles}`],
    ['a zero width', () => flora({ width: 0, height: 10 }), 'flora: width and height must be positive'],
    ['a negative height', () => flora({ width: 10, height: -1 }), 'flora: width and height must be positive'],
    ['a missing width', () => flora({ height: 10 } as engine.FloraOptions), 'flora: width and height must be positive'],
    ['a NaN height', () => flora({ width: 10, height: NaN }), 'flora: width and height must be positive'],
    ['an unknown species', () => resolveSpecies('fern'), `flora: unknown species "fern". Known: ${SPECIES_NAMES.join(', ')}`],
    ['a hybrid of an unknown species', () => hybrid('rose', 'x'), `flora: unknown species "x". Known: ${SPECIES_NAMES.join(', ')}`],
    ['a palette from a non-colour', () => paletteFrom('red'), 'flora: not a hex colour: red'],
    ['a surface record with a malformed base', () => flora({ width: 10, height: 10, surface: { name: 'slate', background: null, base: 'slate grey' } }), 'flora: not a hex colour: slate grey'],
  ])('fails on %s with an Error and the exact message', (_, call, message) => {
    let thrown: unknown;
    try {
      call();
    } catch (error) {
      thrown = error;
    }
    expect(thrown).toBeInstanceOf(Error);
    expect((thrown as Error).message).toBe(message);
  });

  it('merges the style under the options: undefined keeps the style value, a value replaces it', () => {
    expect(flora({ width: 50, height: 50, style: 'tovrel', density: undefined }).options.density).toBe(1.05);
    expect(flora({ width: 50, height: 50, style: 'tovrel', density: 0.5 }).options.density).toBe(0.5);
    expect(flora({ width: 50, height: 50, style: 'tovrel' }).options.material).toBe('gouache');
  });

  it('reduces a numeric seed first, so NaN and infinities draw as seed 0 rather than the default', () => {
    const url = (seed: number) => flora({ width: 60, height: 40, seed }).toDataURL();
    expect(url(NaN)).toBe(url(0));
    expect(url(Infinity)).toBe(url(0));
    expect(url(-1)).toBe(url(4294967295));
    expect(url(0)).not.toBe(url(1));
  });

  it('gives frames from empty to finished, decodes ops on read, and keeps the scene after dispose', () => {
    const art = flora({ width: 60, height: 40, seed: 'frames', style: 'delft' });
    expect(art.frame(0).ops).toEqual([]);
    expect(art.frame(2)).toEqual(art.frame(1));
    expect(art.frame(0.5).ops.length).toBeLessThanOrEqual(art.scene.ops.length);
    expect(art.scene.ops.length).toBeGreaterThan(0);
    const svg = art.toSVG();
    const scene = JSON.parse(JSON.stringify(art.scene)) as unknown;
    art.dispose();
    expect(JSON.parse(JSON.stringify(art.frame(0.2)))).toEqual(scene);
    expect(art.toSVG()).toBe(svg);
    expect(art.toSVG({ idPrefix: 'x-' })).toContain('x-');
  });

  it('writes the scene of a caller as the drawing writes its own', () => {
    const art = flora({ width: 60, height: 40, seed: 5, style: 'sketch' });
    const prefix = /id="([^"]*?)\d+"/.exec(art.toSVG())?.[1];
    expect(engine.toSVG(JSON.parse(JSON.stringify(art.scene)), { idPrefix: prefix })).toBe(art.toSVG());
  });

  it('percent-encodes data URLs: quotes made single, reserved and non-ASCII characters escaped', () => {
    expect(engine.svgDataURL('<svg a="1"><title>#꽃 \'x\' 100%</title></svg>')).toBe(
      "data:image/svg+xml,%3Csvg a='1'%3E%3Ctitle%3E%23%EA%BD%83 'x' 100%25%3C/title%3E%3C/svg%3E",
    );
  });

  it('answers regions from the engine and combines them', () => {
    const ring = engine.subtract(engine.ellipse(0, 0, 10), [engine.rect(-2, -2, 4, 4)]);
    expect(ring.bounds).toEqual([-10, -10, 10, 10]);
    expect([ring.contains(5, 0), ring.contains(0, 0), ring.contains(11, 0)]).toEqual([true, false, false]);
    const tri = engine.polygon([[0, 0], [10, 0], [0, 10]]);
    expect([tri.contains(2, 2), tri.contains(8, 8)]).toEqual([true, false]);
    const kept = engine.keepOut(engine.rect(0, 0, 100, 100), [{ x: 10, y: 10, width: 10, height: 10 }], 5);
    expect([kept.contains(7, 7), kept.contains(4, 4)]).toEqual([false, true]);
    expect(engine.keepOut(tri, [])).toBe(tri);
  });

  it('crosses species and palettes with the engine', () => {
    expect(resolveSpecies('rose')).toBe(engine.SPECIES.rose);
    const own = { ...engine.SPECIES.rose!, name: 'mine' };
    expect(resolveSpecies(own)).toBe(own);
    expect(hybrid('rose', 'lily', 0).whorls).toEqual(engine.SPECIES.rose!.whorls);
    expect(hybrid('rose', 'lily').name).toBe('rose×lily');
    expect(hybrid(own, 'lily', 0.5, 'x').name).toBe('x');
    const a = new Rng(9);
    const b = new Rng(9);
    expect(inventSpecies(a)).toEqual(inventSpecies(b));
    expect(a.next()).toBe(b.next());
    expect(paletteFrom('#336699').blooms).toContain('#336699');
  });
});

describe('a finished scene lent by the engine instead of copied out', () => {
  /** What a scene decodes to, and its buffer's numbers and colours. */
  const contents = (scene: FloraScene) => {
    const buffer = bufferOf(scene)!;
    return { width: scene.width, height: scene.height, background: scene.background, ops: scene.ops,
      numbers: Array.from(buffer.numbers), colours: [...buffer.colours] };
  };
  it.each([
    ['the planted garden', gardenOptions(gardenFixture), 1],
    ['the planted garden, sharper', gardenOptions(gardenFixture), 2.5],
    ['a small planted band', smallGarden, 3],
    ['a default drawing, every point', { width: 120, height: 90, seed: 7 }, 0],
  ] as const)('decodes %s to the scene handed over at the same scale', (_, options, scale) => {
    const lentArt = flora(options);
    const lent = lentArt.lendSceneAt(scale, contents);
    const copied = contents(flora(options).sceneAt(scale));
    expect(lent.ops.length).toBeGreaterThan(0);
    expect(lent).toEqual(copied);
    // Nothing is kept: the drawing hands its scene over afresh, and it is the same.
    expect(contents(lentArt.sceneAt(scale))).toEqual(copied);
  });
});

describe('the same drawing in Node and in the native engine', () => {
  it('gives a garden data URL of the same SHA-256', () => {
    const options = gardenOptions(gardenFixture);
    const sha = (text: string) => createHash('sha256').update(text).digest('hex');
    const native = execFileSync(nativeFloraCli, ['data-url', JSON.stringify(options)], { encoding: 'utf8', maxBuffer: 1 << 26 });
    expect(sha(flora(options).toDataURL())).toBe(sha(native));
  });
});
