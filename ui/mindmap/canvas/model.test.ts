import { describe, expect, it, vi } from 'vitest';
import * as documentModule from '../../document';
import type { MindNode } from '../../document';
import {
  applyOutsideFolds,
  createCanvasModel,
  foldedKeysOf,
  parseIntoModel,
  rebuildIndex,
  renameNode,
  revealAnchor,
  toggleFold,
  toggleTask,
  trackHover,
  writeModel,
  type CanvasModel,
} from './model';

const BODY = ['# Plan', '', '## Work', '', '- [?] Report', '- Mail', '', '## Home', '', '- [ ] Garden', '- Shed ^shed', ''].join('\n');

function modelOf(body = BODY, folded?: ReadonlySet<string>): CanvasModel {
  const model = createCanvasModel();
  parseIntoModel(model, body, 'Title', folded);
  return model;
}

function idOf(model: CanvasModel, topic: string): string {
  for (const [id, node] of model.index) if (node.topic === topic) return id;
  throw new Error(`no node ${topic}`);
}

const OPTIONS = { maxHeadingLevel: 3, listIndent: 2 };

describe('parsing into the map', () => {
  it('skips the body it wrote itself, and parses again for a new title or body', () => {
    const model = modelOf();
    const parse = vi.spyOn(documentModule, 'markdownToMindTree');
    try {
      renameNode(model, idOf(model, 'Mail'), 'Letters');
      const written = writeModel(model, OPTIONS);
      expect(written.ok).toBe(true);
      expect(parseIntoModel(model, written.ok ? written.body : '', 'Title')).toBe(false);
      expect(parse).not.toHaveBeenCalled();
      expect(parseIntoModel(model, written.ok ? written.body : '', 'Other')).toBe(true);
      expect(parse).toHaveBeenCalledTimes(1);
      expect(parseIntoModel(model, BODY, 'Other')).toBe(true);
    } finally {
      parse.mockRestore();
    }
  });

  it('applies the folded keys it is given', () => {
    const folded = foldedKeysOf((() => {
      const m = modelOf();
      toggleFold(m, idOf(m, 'Home'));
      return m;
    })());
    const model = modelOf(BODY, folded);
    expect(model.index.get(idOf(model, 'Home'))!.expanded).toBe(false);
    expect(model.index.get(idOf(model, 'Work'))!.expanded).not.toBe(false);
  });

  it('keeps the selection on the same node when a line above moves the ids, and clears it when the node is gone', () => {
    const model = modelOf();
    model.selectedId = idOf(model, 'Garden');
    const before = model.selectedId;
    parseIntoModel(model, BODY.replace('## Work', '## Intro\n\n## Work'), 'Title');
    expect(model.selectedId).not.toBe(before);
    expect(model.index.get(model.selectedId!)!.topic).toBe('Garden');
    parseIntoModel(model, BODY.replace('- [ ] Garden\n', ''), 'Title');
    expect(model.selectedId).toBeNull();
  });
});

describe('a body that keeps the tree\'s shape', () => {
  /** The tree as a plain value, a node unfolded on the map counted as one never folded. */
  const plain = (node: MindNode): unknown => ({
    topic: node.topic,
    id: node.id,
    metadata: node.metadata,
    folded: node.expanded === false,
    children: node.children.map(plain),
  });
  // Each edit of the body, with the folds and the selection the map holds before it.
  it.each([
    ['a leaf renamed', (b: string) => b.replace('- Mail', '- Letters'), 'Garden', ['Home']],
    ['the selected leaf renamed', (b: string) => b.replace('- [ ] Garden', '- [ ] Yard'), 'Garden', ['Home']],
    ['a folded heading renamed', (b: string) => b.replace('## Home', '## House'), 'Mail', ['Home']],
    ['a fold opened on the map kept', (b: string) => b.replace('- Shed', '- Barn'), null, ['Home', 'Work']],
    ['a task ticked', (b: string) => b.replace('[ ] Garden', '[x] Garden'), 'Report', []],
    ['a content line added', (b: string) => b.replace('## Work\n', '## Work\n\nNotes.\n'), 'Shed ^shed', ['Work']],
  ])('%s: the same tree, folds and selection as a fresh parse', (_name, edit, selected, folds) => {
    const model = modelOf();
    for (const topic of folds) toggleFold(model, idOf(model, topic));
    // A fold opened again on the map leaves the node marked unfolded.
    if (folds.includes('Work')) toggleFold(model, idOf(model, 'Work'));
    model.selectedId = selected === null ? null : idOf(model, selected);
    const folded = foldedKeysOf(model);
    const root = model.root;
    const body = edit(BODY);
    // A copy of the tree was not made by a parse, so the fresh model parses the new body afresh.
    const fresh = modelOf(BODY, folded);
    fresh.root = structuredClone(fresh.root);
    rebuildIndex(fresh);
    fresh.selectedId = model.selectedId;
    expect(parseIntoModel(model, body, 'Title', folded)).toBe(true);
    parseIntoModel(fresh, body, 'Title', folded);
    expect(model.root).toBe(root);
    expect(plain(model.root!)).toStrictEqual(plain(fresh.root!));
    expect(model.selectedId).toBe(fresh.selectedId);
    expect(foldedKeysOf(model)).toStrictEqual(foldedKeysOf(fresh));
    expect([...model.index.keys()]).toStrictEqual([...fresh.index.keys()]);
    expect([...model.index.values()].map((node) => node.topic)).toStrictEqual([...fresh.index.values()].map((node) => node.topic));
  });
});

describe('folds from outside', () => {
  it('changes nothing for the folds the map already shows, and folds for new keys', () => {
    const model = modelOf();
    toggleFold(model, idOf(model, 'Work'));
    const same = foldedKeysOf(model);
    expect(applyOutsideFolds(model, new Set(same))).toBe(false);
    expect(applyOutsideFolds(model, new Set())).toBe(true);
    expect(model.index.get(idOf(model, 'Work'))!.expanded).toBe(true);
  });

  it('does not fold a leaf', () => {
    const model = modelOf();
    expect(toggleFold(model, idOf(model, 'Mail'))).toBe(false);
    expect(toggleFold(model, 'missing')).toBe(false);
  });
});

describe('toggleTask', () => {
  it.each([
    ['- [?] Report', 'done', '- [x] Report'],
    ['- [x] Report', 'todo', '- [ ] Report'],
    ['- [ ] Report', 'done', '- [x] Report'],
    ['- [-] Report', 'done', '- [x] Report'],
    ['- [!] Report', 'done', '- [x] Report'],
  ])('%s becomes %s', (line, state, written) => {
    const model = modelOf(`# Plan\n\n${line}\n`);
    const id = idOf(model, 'Report');
    expect(toggleTask(model, id)).toBe(true);
    expect(model.index.get(id)!.metadata!.task).toBe(state);
    const result = writeModel(model, OPTIONS);
    expect(result.ok && result.body).toContain(written);
  });

  it('leaves a node without a task alone', () => {
    const model = modelOf();
    expect(toggleTask(model, idOf(model, 'Mail'))).toBe(false);
  });
});

describe('renameNode', () => {
  it.each([
    ['trims a list item', 'Mail', '  Letters  ', 'Letters'],
    ['keeps a list item on its lines', 'Mail', 'One\nTwo', 'One\nTwo'],
    ['puts a heading on one line', 'Work', 'Alpha\nBeta', 'Alpha Beta'],
    ['puts the root on one line', 'Plan', 'A\r\nB', 'A B'],
    ['stores one space for an empty text', 'Mail', ' \n ', ' '],
  ])('%s', (_name, topic, text, expected) => {
    const model = modelOf();
    const id = idOf(model, topic);
    expect(renameNode(model, id, text)).toBe(true);
    expect(model.index.get(id)!.topic).toBe(expected);
  });

  it('writes a renamed heading back as one heading', () => {
    const model = modelOf();
    renameNode(model, idOf(model, 'Work'), 'Alpha\nBeta');
    const result = writeModel(model, OPTIONS);
    expect(result.ok && result.body).toContain('## Alpha Beta\n');
  });
});

describe('writeModel', () => {
  it('hands back the folds with the body', () => {
    const model = modelOf();
    toggleFold(model, idOf(model, 'Home'));
    const result = writeModel(model, OPTIONS);
    expect(result.ok && [...result.foldedKeys]).toHaveLength(1);
  });

  it('reports a failing write and keeps the last body', () => {
    const model = modelOf();
    const fail = vi.spyOn(documentModule, 'mindTreeToMarkdown').mockImplementation(() => {
      throw new Error('cannot write this tree');
    });
    try {
      expect(writeModel(model, OPTIONS)).toEqual({ ok: false, error: 'cannot write this tree' });
      expect(model.lastBody).toBe(BODY);
    } finally {
      fail.mockRestore();
    }
  });
  it('refuses a write-back too large to hold: the map keeps the body it had', () => {
    const deep = `${'- '.repeat(12_000)}x\n`;
    const model = modelOf(deep);
    const result = writeModel(model, OPTIONS);
    expect(result.ok).toBe(false);
    expect(!result.ok && result.error).toMatch(/limit/);
    expect(model.lastBody).toBe(deep);
  });
});

describe('revealAnchor', () => {
  it('opens the folds on the way to the anchor', () => {
    const model = modelOf();
    toggleFold(model, idOf(model, 'Home'));
    const found = revealAnchor(model, 'shed');
    expect(found?.target.topic).toBe('Shed ^shed');
    expect(found?.expanded).toBe(true);
    expect(revealAnchor(model, 'shed')?.expanded).toBe(false);
    expect(revealAnchor(model, 'nowhere')).toBeNull();
  });
});

describe('trackHover', () => {
  it.each([
    ['entering sets the id', [['a', true]], 'a'],
    ['leaving the hovered node clears it', [['a', true], ['a', false]], null],
    ['a late leave of another node keeps it', [['a', true], ['b', true], ['a', false]], 'b'],
    ['leaving with nothing hovered keeps none', [['a', false]], null],
  ] as const)('%s', (_name, steps, hovered) => {
    const model = modelOf();
    for (const [id, entered] of steps) trackHover(model, id, entered);
    expect(model.hoveredId).toBe(hovered);
  });
});
