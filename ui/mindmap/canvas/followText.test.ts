import { describe, expect, it } from 'vitest';
import { answerTree, markdownToMindTree, parseAnswer, type MindNode } from '../../document';
import { dropNode } from './drag';
import type { DropTarget } from './dropTarget';
import { deleteNodes, insertParentNode, moveAmongSiblings } from './edits';
import { treeDiffersFromAnswer, treesDiffer, writeFollowingText } from './followText';
import { parseIntoModel, type CanvasModel } from './model';
import { idOf, modelOf } from './testModel';

const OPTIONS = { maxHeadingLevel: 3, listIndent: 2 };
const lines = (...text: string[]) => text.join('\n') + '\n';

const PLAN = lines('# Plan', '', '## Work', '', '- Report', '  - Draft', '- Mail', '- Call', '', '## Home', '', '- Garden', '  - Beds');
const SECTIONS = lines('# R', '## A', '- a1', '- a2', '## B', 'text b', '- b1');
const ITEM_BEFORE_SECTION = lines('# R', '- x', '## A', '- a1');


/** The tree as the text holds it, e.g. "root:1 R(heading:2 A(list:0 a1))". */
function shape(node: MindNode): string {
  const m = node.metadata;
  const own = `${m?.kind}:${m?.level} ${node.topic}${m?.content ? ` |${m.content}|` : ''}`;
  return node.children.length === 0 ? own : `${own}(${node.children.map(shape).join(' ')})`;
}

type Edit = (model: CanvasModel, id: string) => boolean;
const drop = (onto: string, mode: DropTarget['mode']): Edit => (model, id) => dropNode(model, id, { id: idOf(model, onto), mode });
const move = (delta: -1 | 1): Edit => (model, id) => moveAmongSiblings(model, id, delta);
const remove: Edit = (model, id) => deleteNodes(model, [id]);
const wrap: Edit = (model, id) => insertParentNode(model, id) !== null;

describe('after a structure edit the map shows the tree its text reads back as', () => {
  // [edit, body, node edited (selected first), edit, does the text move nodes elsewhere, node selected after]
  it.each<[string, string, string, Edit, boolean, string]>([
    ['a heading dropped below a list item, before the next item', SECTIONS, 'B', drop('a1', 'after'), true, 'B'],
    ['a heading dropped as a list item\'s child', PLAN, 'Home', drop('Report', 'child'), true, 'Home'],
    ['a heading dropped next to a nested item', PLAN, 'Home', drop('Draft', 'after'), true, 'Home'],
    ['an item dropped before a later heading', PLAN, 'Mail', drop('Home', 'before'), true, 'Mail'],
    ['an item dropped after a heading', PLAN, 'Garden', drop('Work', 'after'), true, 'Garden'],
    ['an item moved down past a heading (Alt+Down, PageDown)', ITEM_BEFORE_SECTION, 'x', move(1), true, 'x'],
    ['a heading moved up above an item (Alt+Up, PageUp)', ITEM_BEFORE_SECTION, 'A', move(-1), true, 'A'],
    ['the item before a first-level heading deleted', lines('- x', '', '# A', '', '- a'), 'x', remove, true, 'A'],
    ['an item dropped under another item', PLAN, 'Mail', drop('Garden', 'child'), false, 'Mail'],
    ['a heading dropped next to a heading', PLAN, 'Home', drop('Work', 'before'), false, 'Home'],
    ['an item moved among items', PLAN, 'Mail', move(1), false, 'Mail'],
    ['an item deleted', PLAN, 'Mail', remove, false, 'Work'],
    ['a new parent for a heading (the new node is selected)', PLAN, 'Home', wrap, false, ' '],
  ])('%s', (_name, body, edited, edit, moves, selected) => {
    const model = modelOf(body);
    const id = idOf(model, edited);
    model.selectedId = id;
    expect(edit(model, id)).toBe(true);
    const root = model.root;

    const written = writeFollowingText(model, OPTIONS, 'Title');
    if (!written.ok) throw new Error(written.error);
    expect(shape(model.root!)).toBe(shape(markdownToMindTree(written.body, 'Title').nodeData));
    expect(written.replaced === true).toBe(moves);
    expect(model.root === root).toBe(!moves);
    expect(model.lastBody).toBe(written.body);
    if (moves) expect(parseIntoModel(model, written.body, 'Title')).toBe(false);
    const kept = model.index.get(model.selectedId ?? '');
    expect(kept?.topic ?? model.root?.topic).toBe(selected);
  });

  it('the heading dropped below a list item takes the item after it, as the text says', () => {
    const model = modelOf(SECTIONS);
    dropNode(model, idOf(model, 'B'), { id: idOf(model, 'a1'), mode: 'after' });
    writeFollowingText(model, OPTIONS, 'Title');
    expect(shape(model.root!)).toBe('root:1 R(heading:2 A(list:0 a1 heading:3 B |text b|(list:0 b1 list:0 a2)))');
  });

  it('folds stay on the nodes that moved with the text', () => {
    const model = modelOf(lines('# R', '- x', '## A', '- a1', '  - deep'));
    model.index.get(idOf(model, 'a1'))!.expanded = false;
    moveAmongSiblings(model, idOf(model, 'x'), 1);
    const written = writeFollowingText(model, OPTIONS, 'Title');
    expect(written.ok && written.replaced).toBe(true);
    expect(model.index.get(idOf(model, 'a1'))!.expanded).toBe(false);
    expect(written.ok && [...written.foldedKeys]).toHaveLength(1);
  });
});

describe('comparing a map with its text', () => {
  const tree = (body: string) => markdownToMindTree(body, 'Title').nodeData;

  it.each<[string, string, string, boolean]>([
    ['the same text', PLAN, PLAN, false],
    ['an item elsewhere', lines('# R', '- a', '- b'), lines('# R', '- a', '  - b'), true],
    ['another topic', lines('# R', '- a'), lines('# R', '- b'), true],
    ['another task', lines('# R', '- [ ] a'), lines('# R', '- [x] a'), true],
    ['another content', lines('# R', '', 'one'), lines('# R', '', 'two'), true],
    ['an item where a heading was', lines('# R', '## a'), lines('# R', '- a'), true],
    ['a heading level', lines('# R', '## a'), lines('# R', '### a'), true],
    ['a task mark removed', lines('# R', '- [ ] a'), lines('# R', '- a'), true],
    ['a topic with other spaces around it', lines('# R', '- a'), lines('# R', '-   a  '), false],
    ['a title root for a heading root', lines('# R', '- a'), lines('- a'), true],
    ['a blank item the text holds', lines('# R', '- a'), lines('# R', '- a', '-'), false],
    ['a blank item holding a child', lines('# R', '- a'), lines('# R', '- a', '-', '  - b'), true],
  ])('%s: differ %s', (_name, a, b, differ) => {
    expect(treesDiffer(tree(a), tree(b))).toBe(differ);
    // Read from the engine's answer, whose nodes are never made, the text compares alike.
    expect(treeDiffersFromAnswer(tree(a), answerTree(parseAnswer(b)!, b, 'Title'))).toBe(differ);
  });

  it('nodes the text leaves out do not count, and neither do folds', () => {
    const shown = tree(PLAN);
    shown.children[0]!.children.push({ topic: ' ', id: 'live-0', children: [] });
    shown.children[0]!.expanded = false;
    expect(treesDiffer(shown, tree(PLAN))).toBe(false);
    expect(treeDiffersFromAnswer(shown, answerTree(parseAnswer(PLAN)!, PLAN, 'Title'))).toBe(false);
  });
});
