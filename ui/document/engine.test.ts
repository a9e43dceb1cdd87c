import createEngine from '@quillora/engine';
import { describe, expect, it } from 'vitest';
import { engine, EngineHost, readInts, type RawEngine, writeTexts } from './engine';
import { markdownToMindTree } from './mind-tree';

const factory = () => createEngine() as Promise<RawEngine>;
// Asks the engine to parse far more text than its memory holds: a real trap.
const trap = (e: RawEngine) => e.parseTree(0x7fff0000);

describe('the engine host', () => {
  it('runs a call again on a fresh instance after a trap', async () => {
    const host = await EngineHost.start(factory);
    await host.spareReady();
    let calls = 0;
    const count = host.run(
      (e) => {
        if (calls++ === 0) trap(e);
        return readInts(e, e.parseTree(writeTexts(e, ['# a\n- b\n'])[1]!))[1];
      },
      () => -1,
    );
    expect(count).toBe(2);
    expect(calls).toBe(2);
    expect(host.replaced).toBe(1);
  });

  it('gives the fallback when the call traps again, and recovers later', async () => {
    const host = await EngineHost.start(factory);
    await host.spareReady();
    expect(host.run<number | string>(trap, () => 'fallback')).toBe('fallback');
    await host.spareReady();
    expect(host.run((e) => readInts(e, e.parseCsv(writeTexts(e, ['a,b'])[1]!))[1], () => -1)).toBe(1);
  });

  it('keeps the document functions working after their engine traps', async () => {
    await engine.spareReady();
    let first = true;
    const tree = engine.run(
      (e) => {
        if (first) (first = false), trap(e);
        return markdownToMindTree('# R\n- a\n');
      },
      () => null,
    );
    expect(tree?.nodeData.children[0]!.topic).toBe('a');
    expect(markdownToMindTree('- b\n').nodeData.children[0]!.topic).toBe('b');
  });

  it('answers with fallback values while no instance is ready, losing no text', async () => {
    await engine.spareReady();
    engine.run(trap, () => null); // traps the live instance and the spare
    const tree = markdownToMindTree('# R\n- a\n');
    expect(tree.nodeData).toMatchObject({ topic: 'Untitled', children: [], metadata: { content: '# R\n- a' } });
    await engine.spareReady();
    expect(markdownToMindTree('# R\n- a\n').nodeData.topic).toBe('R');
  });
});

describe('text crossing to the engine', () => {
  it.each([
    ['ASCII', 'abc', [0x61, 0x62, 0x63]],
    ['two- and three-byte characters', 'é한', [0xc3, 0xa9, 0xed, 0x95, 0x9c]],
    ['a surrogate pair', '😀', [0xf0, 0x9f, 0x98, 0x80]],
    ['lone surrogates as U+FFFD', '\uD800x\uDC00', [0xef, 0xbf, 0xbd, 0x78, 0xef, 0xbf, 0xbd]],
  ])('encodes %s as UTF-8', async (_name, text, bytes) => {
    const host = await EngineHost.start(factory);
    const written = host.run((e) => {
      const bounds = writeTexts(e, [text, 'z']);
      const start = e.reserveText(0);
      return [...e.HEAPU8.subarray(start, start + bounds[2]!)];
    }, () => []);
    expect(written).toEqual([...bytes, 0x7a]);
  });
});
