import { describe, expect, it } from 'vitest';
import { dropGuideOf, mindNodeClassName, toggleClassName, type NodeLookFields } from './nodeClasses';
import { hostClassName, hostStyle } from './hostElement';
import { fillMindOptions } from './options';

const base: NodeLookFields = {
  number: '',
  isRoot: false,
  circular: false,
  boxed: false,
  depth: 2,
  hasChildren: true,
  collapsed: false,
  childSide: 'R',
};

describe('node class lists', () => {
  it.each<[string, Partial<NodeLookFields>, boolean, string]>([
    ['a plain node', {}, false, 'rf-mind-node rf-depth-2'],
    ['a selected numbered root', { isRoot: true, circular: true, depth: 0, number: '(3)' }, true, 'rf-mind-node numbered root circular rf-depth-0 selected'],
    ['a deep fishbone cause', { fishRole: 'cause', depth: 7 }, false, 'rf-mind-node fish-cause rf-depth-3'],
    ['the dragged node', { dragState: 'dragging' }, true, 'rf-mind-node rf-depth-2 selected drag-ghost'],
    ['a drop target, zone before', { dragState: 'dropTarget', dropMode: 'before' }, false, 'rf-mind-node rf-depth-2 drop-target drop-before'],
    ['a drop target without a zone', { dragState: 'dropTarget' }, false, 'rf-mind-node rf-depth-2 drop-target drop-child'],
    ['a flower-mode node with its bloom on the left', { flowerSide: 'left' }, false, 'rf-mind-node rf-depth-2 rf-flower-left'],
    ['a flower-mode root', { isRoot: true, circular: true, depth: 0, flowerSide: 'top' }, true, 'rf-mind-node root circular rf-depth-0 rf-flower-top selected'],
  ])('%s', (_name, over, selected, expected) => {
    expect(mindNodeClassName({ ...base, ...over }, selected)).toBe(expected);
  });
});

describe('drop guide', () => {
  it.each<[string, Partial<NodeLookFields>, 1 | -1, ReturnType<typeof dropGuideOf>]>([
    ['none off a drop target', { dragState: 'dragging' }, 1, null],
    ['a child to the right', { dragState: 'dropTarget', dropMode: 'child' }, 1, { className: 'rf-drop-guide', label: 'addChild' }],
    ['a child on the left side', { dragState: 'dropTarget' }, -1, { className: 'rf-drop-guide left', label: 'addChild' }],
    ['above, on the left side', { dragState: 'dropTarget', dropMode: 'before' }, -1, { className: 'rf-drop-guide', label: 'addBefore' }],
    ['below', { dragState: 'dropTarget', dropMode: 'after' }, 1, { className: 'rf-drop-guide', label: 'addAfter' }],
  ])('%s', (_name, over, side, expected) => {
    expect(dropGuideOf({ ...base, ...over, side })).toEqual(expected);
  });
});

describe('fold button class lists', () => {
  it.each<[string, Partial<NodeLookFields>, string]>([
    ['right of an underlined node', {}, 'rf-mind-toggle right on-underline'],
    ['left of a pill, folded', { childSide: 'L', circular: true, collapsed: true }, 'rf-mind-toggle left on-pill collapsed'],
    ['on a box', { boxed: true }, 'rf-mind-toggle right on-pill'],
    ['below a top-down node', { childSide: 'B', boxed: true }, 'rf-mind-toggle down'],
  ])('%s', (_name, over, expected) => {
    expect(toggleClassName({ ...base, ...over })).toBe(expected);
  });
});

describe('host element', () => {
  it.each([
    ['side', undefined, 'rf-host'],
    ['radial', 'mindmap-host', 'rf-host rf-structured rf-fill-solid rf-dir-radial mindmap-host'],
    ['down', undefined, 'rf-host rf-structured rf-fill-solid rf-dir-down'],
  ])('%s', (direction, extra, expected) => {
    expect(hostClassName(direction, fillMindOptions({ structuredFill: 'solid' }), extra)).toBe(expected);
  });

  it('sets the edge width and accent before the caller style', () => {
    expect(hostStyle(fillMindOptions({ edgeWidth: 3, themeColor: '#abcdef' }), { color: 'red' })).toEqual({
      '--ql-edge-width': '3px',
      '--ql-accent': '#abcdef',
      color: 'red',
    });
  });
});
