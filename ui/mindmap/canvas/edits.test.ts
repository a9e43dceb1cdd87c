import { describe, expect, it } from 'vitest';
import {
  addChildNode,
  addSiblingAfter,
  addSiblingBefore,
  deleteNodes,
  deleteSelectedNode,
  expandToLevel,
  insertParentNode,
  moveAmongSiblings,
  parentOf,
} from './edits';
import { renameNode, writeModel, type CanvasModel } from './model';
import { idOf, modelOf as modelFrom } from './testModel';

const BODY = ['# Plan', '', '## Work', '', '- Report', '  - Draft', '    - Notes', '- Mail', '', '## Home', '', '- Garden', ''].join('\n');
const OPTIONS = { maxHeadingLevel: 3, listIndent: 2 };

const modelOf = (body = BODY): CanvasModel => modelFrom(body);

function topics(model: CanvasModel, topic: string): string[] {
  return model.index.get(idOf(model, topic))!.children.map((child) => child.topic);
}

function bodyOf(model: CanvasModel): string {
  const written = writeModel(model, OPTIONS);
  if (!written.ok) throw new Error(written.error);
  return written.body;
}

describe('adding nodes', () => {
  it.each<[string, (model: CanvasModel, id: string) => string | null]>([
    ['Enter', addSiblingAfter],
    ['Shift+Enter', addSiblingBefore],
    ['Ctrl+Enter', insertParentNode],
  ])('%s on the root changes nothing', (_name, add) => {
    const model = modelOf();
    const root = model.root!;
    const before = JSON.stringify(root);
    expect(add(model, root.id)).toBeNull();
    expect(JSON.stringify(root)).toBe(before);
    expect(model.nextLiveId).toBe(0);
  });

  it.each<[string, (model: CanvasModel, id: string) => string | null, string, string[]]>([
    ['a child goes last', addChildNode, 'Work', ['Report', 'Mail', ' ']],
    ['a sibling after', addSiblingAfter, 'Report', ['Report', ' ', 'Mail']],
    ['a sibling before', addSiblingBefore, 'Mail', ['Report', ' ', 'Mail']],
  ])('%s, selected, with a fresh id', (_name, add, topic, expected) => {
    const model = modelOf();
    const id = add(model, idOf(model, topic));
    expect(id).toBe('live-0');
    expect(topics(model, 'Work')).toEqual(expected);
    expect(model.selectedId).toBe(id);
    expect(model.index.get(id!)?.topic).toBe(' ');
    expect(addChildNode(model, id!)).toBe('live-1');
  });

  it('Tab on a folded node unfolds it and appends', () => {
    const model = modelOf();
    const report = model.index.get(idOf(model, 'Report'))!;
    report.expanded = false;
    addChildNode(model, report.id);
    expect(report.expanded).toBe(true);
    expect(report.children.map((child) => child.topic)).toEqual(['Draft', ' ']);
  });

  it('a new parent takes the place and copies kind and level', () => {
    const model = modelOf();
    const work = idOf(model, 'Work');
    const workMeta = model.index.get(work)!.metadata!;
    const id = insertParentNode(model, work)!;
    const made = model.index.get(id)!;
    expect(model.root!.children.map((child) => child.topic)).toEqual([' ', 'Home']);
    expect(made.children.map((child) => child.id)).toEqual([work]);
    expect(made.metadata).toEqual({ kind: workMeta.kind, level: workMeta.level, content: '' });
    expect(parentOf(model, work)).toBe(made);
  });

  it('a new node stays out of the body until renamed', () => {
    const model = modelOf();
    const original = bodyOf(model);
    const id = addChildNode(model, idOf(model, 'Mail'))!;
    expect(bodyOf(model)).toBe(original);
    renameNode(model, id, 'Stamps');
    expect(bodyOf(model)).toContain('  - Stamps');
  });

  it('an unknown id adds nothing', () => {
    const model = modelOf();
    for (const add of [addChildNode, addSiblingAfter, addSiblingBefore, insertParentNode]) expect(add(model, 'nope')).toBeNull();
    expect(bodyOf(model)).toBe(bodyOf(modelOf()));
  });
});

describe('reordering siblings', () => {
  it.each<[string, string, -1 | 1, boolean, string[]]>([
    ['up from the first child', 'Report', -1, false, ['Report', 'Mail']],
    ['down from the last child', 'Mail', 1, false, ['Report', 'Mail']],
    ['down from the first child', 'Report', 1, true, ['Mail', 'Report']],
    ['up from the last child', 'Mail', -1, true, ['Mail', 'Report']],
  ])('%s', (_name, topic, delta, moved, expected) => {
    const model = modelOf();
    expect(moveAmongSiblings(model, idOf(model, topic), delta)).toBe(moved);
    expect(topics(model, 'Work')).toEqual(expected);
  });

  it('the root and unknown ids stay', () => {
    const model = modelOf();
    expect(moveAmongSiblings(model, model.root!.id, 1)).toBe(false);
    expect(moveAmongSiblings(model, 'nope', 1)).toBe(false);
  });
});

describe('deleting nodes', () => {
  it('deleting the selection selects the parent and drops the subtree from the body', () => {
    const model = modelOf();
    const report = idOf(model, 'Report');
    model.selectedId = report;
    expect(deleteSelectedNode(model)).toBe(true);
    expect(model.selectedId).toBe(idOf(model, 'Work'));
    expect(model.index.has(report)).toBe(false);
    expect([...model.index.values()].some((node) => node.topic === 'Notes')).toBe(false);
    expect(bodyOf(model)).not.toMatch(/Report|Draft|Notes/);
  });

  it('a reported list removes each node and keeps an unrelated selection', () => {
    const model = modelOf();
    const home = idOf(model, 'Home');
    model.selectedId = home;
    expect(deleteNodes(model, [idOf(model, 'Mail'), idOf(model, 'Notes')])).toBe(true);
    expect(topics(model, 'Work')).toEqual(['Report']);
    expect(topics(model, 'Draft')).toEqual([]);
    expect(model.selectedId).toBe(home);
  });

  it.each<[string, (model: CanvasModel) => boolean]>([
    ['the root', (model) => deleteNodes(model, [model.root!.id])],
    ['an unknown id', (model) => deleteNodes(model, ['nope'])],
    ['no selection', (model) => deleteSelectedNode(model)],
    ['the selected root', (model) => ((model.selectedId = model.root!.id), deleteSelectedNode(model))],
  ])('%s deletes nothing', (_name, remove) => {
    const model = modelOf();
    const before = bodyOf(model);
    expect(remove(model)).toBe(false);
    expect(bodyOf(model)).toBe(before);
  });
});

describe('opening levels', () => {
  function shownTopics(model: CanvasModel): string[] {
    const shown: string[] = [];
    const walk = (node: NonNullable<CanvasModel['root']>): void => {
      if (node.expanded === false) return;
      for (const child of node.children) {
        shown.push(child.topic);
        walk(child);
      }
    };
    walk(model.root!);
    return shown;
  }

  it.each<[number, string[]]>([
    [0, ['Work', 'Home']],
    [1, ['Work', 'Report', 'Mail', 'Home', 'Garden']],
    [2, ['Work', 'Report', 'Draft', 'Mail', 'Home', 'Garden']],
    [Infinity, ['Work', 'Report', 'Draft', 'Notes', 'Mail', 'Home', 'Garden']],
  ])('level %d', (level, expected) => {
    const model = modelOf();
    expect(expandToLevel(model, level)).toBe(true);
    expect(shownTopics(model)).toEqual(expected);
  });

  it('a folded root stays folded', () => {
    const model = modelOf();
    model.root!.expanded = false;
    expandToLevel(model, 2);
    expect(model.root!.expanded).toBe(false);
    expect(model.index.get(idOf(model, 'Report'))!.expanded).toBe(true);
  });
});
