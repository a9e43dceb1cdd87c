import { describe, expect, it } from 'vitest';
import { layoutMindTree, type MindLayout, type NodeSize } from '../layout';
import { dropNode } from './drag';
import { addChildNode, deleteNodes, insertParentNode, moveAmongSiblings } from './edits';
import { edgeTypeFor, toFlowEdges } from './edges';
import { rebuildIndex, renameNode, toggleFold, toggleTask, type CanvasModel } from './model';
import { NodeHtmlCache } from './nodeHtml';
import { fillMindOptions, layoutOptionsFor, mergeMindLabels } from './options';
import { previousRecords } from './previous';
import { buildNodeRecords, selectNodeRecords, type MindNodeActions, type RecordContext } from './records';
import { idOf, modelOf } from './testModel';

const BODY = ['# Plan', '', '## Work', '', '- Report', '  - Draft', '  - [ ] Check', '- Mail', '', '## Home', '', '- Garden', '- Shed', ''].join('\n');
const noop = () => {};
const actions: MindNodeActions = {
  onToggle: noop,
  onCheck: noop,
  onRename: noop,
  onOpenLink: noop,
  onAnchor: noop,
  onMeasure: noop,
  registerFlush: () => noop,
  onEditEnd: noop,
};
const options = fillMindOptions({ showNodeNumbers: true });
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
  const sizes = sizesOf(model);
  const layout = layoutMindTree(model.root!, direction, sizes, layoutOptionsFor(options), last?.layout);
  const records = buildNodeRecords(layout, sizes, ctx, last && previousRecords(last.records));
  const edges = toFlowEdges(layout.edges, options.themeColor, options.colorful, edgeTypeFor(direction, options), last && previousRecords(last.edges));
  return { layout, records, edges };
}

const EDITS: [string, (model: CanvasModel) => void][] = [
  ['a child added', (m) => addChildNode(m, idOf(m, 'Report'))],
  ['a parent inserted', (m) => insertParentNode(m, idOf(m, 'Mail'))],
  ['a leaf renamed longer', (m) => renameNode(m, idOf(m, 'Draft'), 'A much longer draft')],
  ['the root renamed', (m) => renameNode(m, m.root!.id, 'Plans')],
  ['a branch moved down', (m) => moveAmongSiblings(m, idOf(m, 'Work'), 1)],
  ['a leaf dropped onto another branch', (m) => dropNode(m, idOf(m, 'Draft'), { id: idOf(m, 'Shed'), mode: 'child' })],
  ['a branch deleted', (m) => deleteNodes(m, [idOf(m, 'Report')])],
  ['a branch folded', (m) => toggleFold(m, idOf(m, 'Report'))],
  ['a task ticked', (m) => toggleTask(m, idOf(m, 'Check'))],
  ['a node measured taller', (m) => grown.add(idOf(m, 'Mail'))],
];

describe('a build from the last one equals a build from scratch', () => {
  it.each(['side', 'left', 'down', 'radial', 'fishbone'].flatMap((direction) => EDITS.map(([name, edit]) => ({ direction, name, edit }))))(
    '$direction: $name',
    ({ direction, edit }) => {
      grown.clear();
      const model = modelOf(BODY);
      const ctx: RecordContext = { direction, options, labels, readOnly: false, selectedId: null, editRequest: null, html: new NodeHtmlCache(), actions };
      const before = build(model, direction, ctx);
      // A selection made on the canvas: copies of the records, as the canvas keeps them.
      before.records = selectNodeRecords(before.records, idOf(model, 'Garden'));
      edit(model);
      const kept = build(model, direction, { ...ctx, selectedId: idOf(model, 'Garden') }, before);
      const fresh = build(model, direction, { ...ctx, selectedId: idOf(model, 'Garden') });
      expect(kept.layout).toStrictEqual(fresh.layout);
      expect(kept.records).toStrictEqual(fresh.records);
      expect(kept.edges).toStrictEqual(fresh.edges);
      // The edits keep the index of every node without walking the whole tree again.
      const index = new Map(model.index);
      rebuildIndex(model);
      expect(index).toStrictEqual(model.index);
    },
  );

  it('hands out the records of the nodes an edit leaves in place', () => {
    const model = modelOf(BODY);
    const ctx: RecordContext = { direction: 'right', options, labels, readOnly: false, selectedId: null, editRequest: null, html: new NodeHtmlCache(), actions };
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
