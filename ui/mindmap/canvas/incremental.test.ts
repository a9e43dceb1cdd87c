import { describe, expect, it } from 'vitest';
import { layoutMindTree, type MindLayout, type NodeSize } from '../layout';
import { dropNode } from './drag';
import { addChildNode, deleteNodes, insertParentNode, moveAmongSiblings } from './edits';
import { edgeTypeFor, toFlowEdges } from './edges';
import { parseIntoModel, rebuildIndex, renameNode, toggleFold, toggleTask, type CanvasModel } from './model';
import { NodeHtmlCache } from './nodeHtml';
import { fillMindOptions, layoutOptionsFor, mergeMindLabels } from './options';
import { previousRecords } from './previous';
import { buildNodeRecords, selectNodeRecords, type RecordContext } from './records';
import { idleActions, idOf, modelOf } from './testModel';

const BODY = ['# Plan', '', '## Work', '', '- Report', '  - Draft', '  - [ ] Check', '- Mail', '', '## Home', '', '- Garden', '- Shed', ''].join('\n');
const actions = idleActions;
const numbered = fillMindOptions({ showNodeNumbers: true });
const plain = fillMindOptions({ showNodeNumbers: false });
const labels = mergeMindLabels(undefined);

// Nodes measured taller than their topic says (a diagram drawn, a font loaded).
const grown = new Set<string>();

/** Every node of the tree at a size of its own (wider with a longer topic), as a measure would give it. */
function sizesOf(model: CanvasModel): Map<string, NodeSize> {
  return new Map(
    [...model.index.values()].map((node) => [node.id, { width: 40 + 6 * node.topic.length, height: (node.topic.length > 8 ? 44 : 30) + (grown.has(node.id) ? 20 : 0) }]),
  );
}

interface Build {
  layout: MindLayout;
  records: ReturnType<typeof buildNodeRecords>;
  edges: ReturnType<typeof toFlowEdges>;
}

/** The canvas's build of the model: from scratch, or from the last build, keeping what still holds. */
function build(model: CanvasModel, direction: string, ctx: RecordContext, last?: Build): Build {
  const { options } = ctx;
  const sizes = sizesOf(model);
  const layout = layoutMindTree(model.root!, direction, sizes, layoutOptionsFor(options), last?.layout);
  const records = buildNodeRecords(layout, sizes, ctx, last && previousRecords(last.records));
  const edges = toFlowEdges(layout.edges, options.themeColor, options.colorful, edgeTypeFor(direction, options), last && previousRecords(last.edges));
  return { layout, records, edges };
}

const EDITS: [string, (model: CanvasModel) => void, ((model: CanvasModel) => Partial<RecordContext>)?][] = [
  ['a child added', (m) => addChildNode(m, idOf(m, 'Report'))],
  ['a parent inserted', (m) => insertParentNode(m, idOf(m, 'Mail'))],
  ['a leaf renamed longer', (m) => renameNode(m, idOf(m, 'Draft'), 'A much longer draft')],
  ['a leaf renamed at the same size', (m) => renameNode(m, idOf(m, 'Draft'), 'Drift')],
  ['the root renamed', (m) => renameNode(m, m.root!.id, 'Plans')],
  ['a branch moved down', (m) => moveAmongSiblings(m, idOf(m, 'Work'), 1)],
  ['a leaf dropped onto another branch', (m) => dropNode(m, idOf(m, 'Draft'), { id: idOf(m, 'Shed'), mode: 'child' })],
  ['a branch deleted', (m) => deleteNodes(m, [idOf(m, 'Report')])],
  ['a branch of the root deleted', (m) => deleteNodes(m, [idOf(m, 'Home')])],
  ['a branch folded', (m) => toggleFold(m, idOf(m, 'Report'))],
  ['a task ticked', (m) => toggleTask(m, idOf(m, 'Check'))],
  ['a node measured taller', (m) => grown.add(idOf(m, 'Mail'))],
  ['another node selected', () => {}, (m) => ({ selectedId: idOf(m, 'Mail') })],
  ['a node asked to open its editor', () => {}, (m) => ({ editRequest: idOf(m, 'Mail') })],
  ['a content changed in place', (m) => void (m.index.get(idOf(m, 'Mail'))!.metadata!.content = 'More')],
  ['read-only', () => {}, () => ({ readOnly: true })],
  // Bodies whose tree keeps its shape change the map's tree in place.
  ['the body changed in a leaf', (m) => parseIntoModel(m, BODY.replace('- Draft', '- A much longer draft'), 'Title', new Set())],
  ['the body changed in a heading', (m) => parseIntoModel(m, BODY.replace('## Home', '## House'), 'Title', new Set())],
  ['the body ticked a task', (m) => parseIntoModel(m, BODY.replace('[ ] Check', '[x] Check'), 'Title', new Set())],
  ['the body given a content line', (m) => parseIntoModel(m, BODY.replace('## Work\n', '## Work\n\nNotes.\n'), 'Title', new Set())],
];

describe('a build from the last one equals a build from scratch', () => {
  const cases = ['side', 'left', 'down', 'radial', 'fishbone'].flatMap((direction) =>
    [numbered, plain].flatMap((options) => EDITS.map(([name, edit, over]) => ({ direction, numbers: options.showNodeNumbers, options, name, edit, over }))),
  );
  it.each(cases)('$direction, numbers $numbers: $name', ({ direction, options, edit, over }) => {
    grown.clear();
    const model = modelOf(BODY);
    const html = new NodeHtmlCache();
    const ctx: RecordContext = { direction, options, labels, readOnly: false, selectedId: idOf(model, 'Garden'), editRequest: null, html, actions };
    const before = build(model, direction, ctx);
    edit(model);
    const after = { ...ctx, ...over?.(model) };
    const kept = build(model, direction, after, before);
    const fresh = build(model, direction, after);
    expect(kept.layout).toStrictEqual(fresh.layout);
    expect(kept.records).toStrictEqual(fresh.records);
    expect(kept.edges).toStrictEqual(fresh.edges);
    // The edits keep the index of every node without walking the whole tree again.
    const index = new Map(model.index);
    rebuildIndex(model);
    expect(index).toStrictEqual(model.index);
  });

  it('keeps records checked against a selection made on the canvas', () => {
    const model = modelOf(BODY);
    const ctx: RecordContext = { direction: 'side', options: numbered, labels, readOnly: false, selectedId: null, editRequest: null, html: new NodeHtmlCache(), actions };
    const before = build(model, 'side', ctx);
    // Copies of the records, as the canvas keeps them after a click.
    before.records = selectNodeRecords(before.records, idOf(model, 'Garden'));
    renameNode(model, idOf(model, 'Draft'), 'Drift');
    const after = { ...ctx, selectedId: idOf(model, 'Garden') };
    expect(build(model, 'side', after, before).records).toStrictEqual(build(model, 'side', after).records);
  });

  it('hands out the records of the nodes an edit leaves in place', () => {
    const model = modelOf(BODY);
    const ctx: RecordContext = { direction: 'right', options: numbered, labels, readOnly: false, selectedId: null, editRequest: null, html: new NodeHtmlCache(), actions };
    const before = build(model, 'right', ctx);
    // A new last leaf of the last branch: everything above it stays where it was.
    addChildNode(model, idOf(model, 'Shed'));
    const after = build(model, 'right', ctx, before);
    const same = (id: string) => {
      const at = (b: Build) => b.layout.nodes.findIndex((node) => node.id === id);
      return [after.layout.nodes[at(after)] === before.layout.nodes[at(before)], after.records[at(after)] === before.records[at(before)]];
    };
    expect(same(idOf(model, 'Draft'))).toEqual([true, true]);
    expect(after.edges.find((edge) => edge.target === idOf(model, 'Draft'))).toBe(before.edges.find((edge) => edge.target === idOf(model, 'Draft')));
  });
});
