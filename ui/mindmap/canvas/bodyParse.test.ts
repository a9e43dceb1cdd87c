import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { MindNode } from '../../document';
import { engine, readInts, writeTexts } from '../../document/engine';
import { createBodyParser } from './bodyParse';
import { writeModel } from './model';
import { modelOf } from './testModel';

// The worker's parse, answered when the test says: the engine's answer for the body, or null (the worker failed).
const answers: { body: string; answer: (ints: Int32Array | null) => void }[] = [];
let noWorker = false;
vi.mock('../../document/parseOffThread', () => ({
  parseOffThread: (body: string) => (noWorker ? null : new Promise<Int32Array | null>((resolve) => answers.push({ body, answer: resolve }))),
}));

function engineAnswer(body: string): Int32Array {
  return engine.run(
    (e) => readInts(e, e.parseTree(writeTexts(e, [body])[1]!)).slice(),
    () => {
      throw new Error('no engine');
    },
  );
}

function topics(node: MindNode): string {
  return node.children.length === 0 ? node.topic : `${node.topic}(${node.children.map(topics).join(' ')})`;
}

// Bodies marked "large" go to the worker; the others are small.
const SHOWN = '# R\n- a\n';
const LARGE_B = '# R\n- a\n- b large\n';
const LARGE_C = '# R\n- c large\n';
const SMALL = '# R\n- s\n';

function setup() {
  const model = modelOf(SHOWN);
  const replaced = vi.fn();
  let editPending = false;
  const parser = createBodyParser(model, {
    foldedKeys: () => undefined,
    editPending: () => editPending,
    onReplaced: replaced,
    offThread: (body) => body.includes('large'),
  });
  return { model, parser, replaced, pend: () => (editPending = true) };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
const answer = (body: string, ints: 'engine' | 'failed') => answers.find((a) => a.body === body)!.answer(ints === 'engine' ? engineAnswer(body) : null);

beforeEach(() => {
  answers.length = 0;
  noWorker = false;
});

describe('a body handed to a shown map', () => {
  it('a small body is parsed at once, without the worker', () => {
    const { model, parser, replaced } = setup();
    expect(parser.parse(SMALL, 'Title')).toBe(true);
    expect(topics(model.root!)).toBe('R(s)');
    expect(answers).toEqual([]);
    expect(replaced).not.toHaveBeenCalled();
  });

  it('a large body is parsed at once where no worker runs', () => {
    noWorker = true;
    const { model, parser } = setup();
    expect(parser.parse(LARGE_B, 'Title')).toBe(true);
    expect(topics(model.root!)).toBe('R(a b large)');
  });

  it.each(['engine', 'failed'] as const)('a large body answered by the worker (%s) replaces the tree, which stays until then', async (ints) => {
    const { model, parser, replaced } = setup();
    expect(parser.parse(LARGE_B, 'Title')).toBe(false);
    expect(topics(model.root!)).toBe('R(a)');
    expect(answers.map((a) => a.body)).toEqual([LARGE_B]);
    answer(LARGE_B, ints);
    await flush();
    expect(topics(model.root!)).toBe('R(a b large)');
    expect(model.lastBody).toBe(LARGE_B);
    expect(replaced).toHaveBeenCalledTimes(1);
  });

  it('of two large bodies only the newer is taken, whichever answer comes first', async () => {
    for (const order of [[LARGE_B, LARGE_C], [LARGE_C, LARGE_B]]) {
      answers.length = 0;
      const { model, parser, replaced } = setup();
      parser.parse(LARGE_B, 'Title');
      parser.parse(LARGE_C, 'Title');
      for (const body of order) answer(body, 'engine');
      await flush();
      expect(topics(model.root!)).toBe('R(c large)');
      expect(replaced).toHaveBeenCalledTimes(1);
    }
  });

  it.each<[string, (s: ReturnType<typeof setup>) => void]>([
    ['a newer small body', (s) => s.parser.parse(SMALL, 'Title')],
    ['the shown body again', (s) => s.parser.parse(SHOWN, 'Title')],
    ['a map edit written', (s) => writeModel(s.model, { maxHeadingLevel: 3, listIndent: 2 })],
    ['a map edit waiting to be written', (s) => s.pend()],
    ['the map let go', (s) => s.parser.drop()],
  ])('an answer overtaken by %s is dropped', async (_name, overtake) => {
    const s = setup();
    s.parser.parse(LARGE_B, 'Title');
    overtake(s);
    const before = topics(s.model.root!);
    answer(LARGE_B, 'engine');
    await flush();
    expect(topics(s.model.root!)).toBe(before);
    expect(s.replaced).not.toHaveBeenCalled();
  });
});
