import { describe, expect, it } from 'vitest';
import { markdownToMindTree, type MindNode } from '../../document';
import { dropNode, moveDrag, presentDragEdges, presentDragNodes, startDrag } from './drag';
import { DRAG_ORIGIN_ID, type DropTarget } from './dropTarget';
import { writeModel, type CanvasModel } from './model';
import type { MindNodeRecord } from './records';
import { idOf, modelOf as modelFrom } from './testModel';

const OPTIONS = { maxHeadingLevel: 3, listIndent: 2 };

const BODY = [
  '# Plan',
  '',
  '## Work',
  '',
  '- Report',
  '  - Draft',
  '- Mail',
  '- Call',
  '',
  '## Home',
  '',
  '- Garden',
  '  - Beds',
  '',
].join('\n');

const modelOf = (body = BODY): CanvasModel => modelFrom(body);

/** The tree as nested topics, e.g. "Plan(Work(Report(Draft) Mail) Home)". */
function shape(node: MindNode): string {
  return node.children.length === 0 ? node.topic : `${node.topic}(${node.children.map(shape).join(' ')})`;
}

function bodyOf(model: CanvasModel): string {
  const written = writeModel(model, OPTIONS);
  if (!written.ok) throw new Error(written.error);
  return written.body;
}

describe('a drop moves the branch', () => {
  it.each<[string, string, string, DropTarget['mode'], string]>([
    ['after the next sibling: counted after the node left its place', 'Report', 'Mail', 'after', 'Plan(Work(Mail Report(Draft) Call) Home(Garden(Beds)))'],
    ['before the last sibling', 'Report', 'Call', 'before', 'Plan(Work(Mail Report(Draft) Call) Home(Garden(Beds)))'],
    ['after the last sibling', 'Report', 'Call', 'after', 'Plan(Work(Mail Call Report(Draft)) Home(Garden(Beds)))'],
    ['before an earlier sibling', 'Call', 'Report', 'before', 'Plan(Work(Call Report(Draft) Mail) Home(Garden(Beds)))'],
    ['as the last child of a node in another branch', 'Report', 'Garden', 'child', 'Plan(Work(Mail Call) Home(Garden(Beds Report(Draft))))'],
    ['next to a node in another branch', 'Mail', 'Home', 'before', 'Plan(Work(Report(Draft) Call) Mail Home(Garden(Beds)))'],
  ])('%s', (_name, dragged, onto, mode, expected) => {
    const model = modelOf();
    const id = idOf(model, dragged);
    expect(dropNode(model, id, { id: idOf(model, onto), mode })).toBe(true);
    expect(shape(model.root!)).toBe(expected);
    expect(model.selectedId).toBe(id);
    expect(model.index.get(id)?.topic).toBe(dragged);
  });

  it('onto a folded node unfolds it and puts the node last', () => {
    const model = modelOf();
    const garden = model.index.get(idOf(model, 'Garden'))!;
    garden.expanded = false;
    expect(dropNode(model, idOf(model, 'Mail'), { id: garden.id, mode: 'child' })).toBe(true);
    expect(garden.expanded).toBe(true);
    expect(garden.children.map((c) => c.topic)).toEqual(['Beds', 'Mail']);
  });

  it.each<[string, string, string, DropTarget['mode']]>([
    ['into its own child', 'Report', 'Draft', 'child'],
    ['next to its own child', 'Work', 'Mail', 'after'],
    ['the root', 'Plan', 'Home', 'child'],
    ['next to the root', 'Mail', 'Plan', 'after'],
  ])('never %s: nothing changes', (_name, dragged, onto, mode) => {
    const model = modelOf();
    const before = shape(model.root!);
    expect(dropNode(model, idOf(model, dragged), { id: idOf(model, onto), mode })).toBe(false);
    expect(shape(model.root!)).toBe(before);
    expect(model.selectedId).toBeNull();
  });

  it('an unknown node or target changes nothing', () => {
    const model = modelOf();
    expect(dropNode(model, 'nope', { id: idOf(model, 'Home'), mode: 'child' })).toBe(false);
    expect(dropNode(model, idOf(model, 'Mail'), { id: 'nope', mode: 'child' })).toBe(false);
    expect(bodyOf(model)).toBe(BODY);
  });

  it('the written body puts the branch where the map shows it', () => {
    const model = modelOf();
    dropNode(model, idOf(model, 'Report'), { id: idOf(model, 'Garden'), mode: 'child' });
    const body = bodyOf(model);
    expect(body).toContain('- Garden\n  - Beds\n  - Report\n    - Draft\n');
    expect(shape(markdownToMindTree(body, 'Title').nodeData)).toBe(shape(model.root!));
  });
});

describe('the canvas while a drag is on', () => {
  const record = (id: string, x: number, y: number): MindNodeRecord =>
    ({
      id,
      type: 'mind',
      position: { x, y },
      draggable: true,
      selected: id === 'b',
      data: { topic: id, autoEdit: id === 'b', actions: { onMeasure: () => {} } },
    }) as unknown as MindNodeRecord;
  const RECORDS = [record('a', 0, 0), record('b', 100, 50), record('c', 100, 100)];
  const EDGES = [
    { id: 'a-b', source: 'a', target: 'b' },
    { id: 'a-c', source: 'a', target: 'c' },
    { id: 'b-d', source: 'b', target: 'd' },
  ];

  it('draws the ghost, the target with its zone, and a still copy at the old place', () => {
    const drag = moveDrag(startDrag(RECORDS[1]!), { id: 'c', mode: 'after' });
    const moved = RECORDS.map((r) => (r.id === 'b' ? { ...r, position: { x: 300, y: 300 } } : r));
    const shown = presentDragNodes(moved, drag);
    expect(shown.map((r) => [r.id, r.position, r.data.dragState, r.data.dropMode])).toEqual([
      ['a', { x: 0, y: 0 }, undefined, undefined],
      ['b', { x: 300, y: 300 }, 'dragging', undefined],
      ['c', { x: 100, y: 100 }, 'dropTarget', 'after'],
      [DRAG_ORIGIN_ID, { x: 100, y: 50 }, undefined, undefined],
    ]);
    expect(shown[0]).toBe(moved[0]);
    const origin = shown[3]!;
    expect([origin.draggable, origin.selectable, origin.deletable, origin.selected, origin.data.autoEdit]).toEqual([false, false, false, false, false]);
    expect(origin.data.actions.onMeasure).not.toBe(RECORDS[1]!.data.actions.onMeasure);
  });

  it('hangs the dragged node\'s edges on the copy', () => {
    const shown = presentDragEdges(EDGES, startDrag(RECORDS[1]!));
    expect(shown.map((e) => `${e.source}>${e.target}`)).toEqual([`a>${DRAG_ORIGIN_ID}`, 'a>c', `${DRAG_ORIGIN_ID}>d`]);
    expect(shown[1]).toBe(EDGES[1]);
  });

  it('draws the plain records and edges when no drag is on', () => {
    expect(presentDragNodes(RECORDS, null)).toBe(RECORDS);
    expect(presentDragEdges(EDGES, null)).toBe(EDGES);
  });

  it('a move to the same target keeps the state', () => {
    const drag = moveDrag(startDrag(RECORDS[1]!), { id: 'c', mode: 'child' });
    expect(moveDrag(drag, { id: 'c', mode: 'child' })).toBe(drag);
    expect(moveDrag(drag, { id: 'c', mode: 'after' })).not.toBe(drag);
    expect(moveDrag(drag, null).target).toBeNull();
  });
});
