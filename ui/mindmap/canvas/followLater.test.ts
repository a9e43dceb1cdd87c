import { beforeEach, describe, expect, it, vi } from 'vitest';
import { markdownToMindTree, type MindNode } from '../../document';
import { engine, readInts, writeTexts } from '../../document/engine';
import { dropNode } from './drag';
import { writeFollowingLater } from './followText';
import { parseIntoModel, renameNode } from './model';
import { idOf, modelOf } from './testModel';

// The worker's parse, answered when the test says: the engine's answer for the body, or null (the worker failed).
const answers: { body: string; answer: (ints: Int32Array | null) => void }[] = [];
vi.mock('../../document/parseOffThread', () => ({
  parseOffThread: (body: string) => new Promise<Int32Array | null>((resolve) => answers.push({ body, answer: resolve })),
}));

function engineAnswer(body: string): Int32Array {
  return engine.run(
    (e) => readInts(e, e.parseTree(writeTexts(e, [body])[1]!)).slice(),
    () => {
      throw new Error('no engine');
    },
  );
}

const OPTIONS = { maxHeadingLevel: 3, listIndent: 2 };
const SECTIONS = ['# R', '## A', '- a1', '- a2', '## B', 'text b', '- b1', ''].join('\n');

function topics(node: MindNode): string {
  return node.children.length === 0 ? node.topic : `${node.topic}(${node.children.map(topics).join(' ')})`;
}

/** A heading dropped below a list item: its text reads back as another tree. */
function droppedHeading() {
  const model = modelOf(SECTIONS);
  dropNode(model, idOf(model, 'B'), { id: idOf(model, 'a1'), mode: 'after' });
  return model;
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => {
  answers.length = 0;
});

describe('the text read back off the page thread', () => {
  it.each<[string, boolean]>([
    ['the engine answer', true],
    ['no answer (the worker failed)', false],
  ])('with %s, the map takes the tree its text reads back as, and hands on its folds', async (_name, withInts) => {
    const model = droppedHeading();
    const shown = model.root;
    const replaced = vi.fn();
    const written = writeFollowingLater(model, OPTIONS, 'Title', () => false, replaced);
    if (!written.ok) throw new Error(written.error);
    // The body comes at once; the map keeps its tree until the answer.
    expect(written.replaced).toBeUndefined();
    expect(model.root).toBe(shown);
    expect(answers.map((a) => a.body)).toEqual([written.body]);
    answers[0]!.answer(withInts ? engineAnswer(written.body) : null);
    await flush();
    expect(topics(model.root!)).toBe(topics(markdownToMindTree(written.body, 'Title').nodeData));
    expect(model.root).not.toBe(shown);
    expect(replaced).toHaveBeenCalledTimes(1);
    expect(replaced.mock.calls[0]![0]).toBeInstanceOf(Set);
  });

  it.each<[string, (model: ReturnType<typeof droppedHeading>) => void, boolean]>([
    ['a map edit waits for its own write', (model) => renameNode(model, idOf(model, 'a2'), 'renamed'), true],
    ['another body was parsed', (model) => parseIntoModel(model, '# Other\n', 'Title'), false],
  ])('an answer that comes after the map changed is dropped: %s', async (_name, change, pending) => {
    const model = droppedHeading();
    const replaced = vi.fn();
    const written = writeFollowingLater(model, OPTIONS, 'Title', () => pending, replaced);
    if (!written.ok) throw new Error(written.error);
    change(model);
    const root = model.root;
    answers[0]!.answer(engineAnswer(written.body));
    await flush();
    expect(model.root).toBe(root);
    expect(replaced).not.toHaveBeenCalled();
  });
});
