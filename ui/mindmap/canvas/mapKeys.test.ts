import { describe, expect, it, vi } from 'vitest';
import { CHORD_MS, handleMapKey, type ChordState, type MapKeyCommands, type MapKeyEvent, type MapKeyScope } from './mapKeys';

/** A stand-in element: `typing` when it is a field or lies inside the node editor. */
function element(typing = false): EventTarget {
  return { closest: (selector: string) => (typing && selector.includes('input') ? {} : null) } as unknown as EventTarget;
}

const BODY = element();
const ROOT_ELEMENT = element();
const IN_MAP = element();
const NODE_EDITOR = element(true);
const OUTSIDE_INPUT = element(true);
const TAB_BAR = element();
const DIALOG_BUTTON = element();
const MAP_PARTS = new Set([IN_MAP, NODE_EDITOR]);

type Call = [keyof MapKeyCommands, ...unknown[]];

function commands(calls: Call[]): MapKeyCommands {
  const record =
    (name: keyof MapKeyCommands) =>
    (...args: unknown[]) =>
      calls.push([name, ...args]);
  return {
    expandToLevel: record('expandToLevel'),
    fitView: record('fitView'),
    zoomIn: record('zoomIn'),
    zoomOut: record('zoomOut'),
    zoomReset: record('zoomReset'),
    navigate: record('navigate'),
    moveAmongSiblings: record('moveAmongSiblings'),
    addChild: record('addChild'),
    addSiblingAfter: record('addSiblingAfter'),
    addSiblingBefore: record('addSiblingBefore'),
    insertParent: record('insertParent'),
    startEditing: record('startEditing'),
    deleteSelection: record('deleteSelection'),
  };
}

interface Press {
  key: string;
  mods?: string;
  target?: EventTarget | null;
  at?: number;
}

function session(over: Partial<MapKeyScope> = {}) {
  const scope: MapKeyScope = {
    host: { contains: (other) => MAP_PARTS.has(other as unknown as EventTarget) },
    body: BODY,
    documentElement: ROOT_ELEMENT,
    readOnly: false,
    selectedId: 'sel',
    hoveredId: null,
    ...over,
  };
  const chord: ChordState = { until: 0 };
  const calls: Call[] = [];
  const run = commands(calls);
  const press = ({ key, mods = '', target = IN_MAP, at = 0 }: Press) => {
    const event: MapKeyEvent = {
      key,
      ctrlKey: mods.includes('ctrl'),
      metaKey: mods.includes('meta'),
      shiftKey: mods.includes('shift'),
      altKey: mods.includes('alt'),
      target,
      preventDefault: vi.fn(),
    };
    const handled = handleMapKey(event, scope, chord, run, at);
    expect(event.preventDefault).toHaveBeenCalledTimes(handled ? 1 : 0);
    return handled;
  };
  return { press, calls };
}

describe('map keys', () => {
  it.each<[string, Press, Call | null]>([
    ['Tab adds a child', { key: 'Tab' }, ['addChild', 'sel']],
    ['Enter adds a sibling after', { key: 'Enter' }, ['addSiblingAfter', 'sel']],
    ['Shift+Enter adds a sibling before', { key: 'Enter', mods: 'shift' }, ['addSiblingBefore', 'sel']],
    ['Ctrl+Enter inserts a parent', { key: 'Enter', mods: 'ctrl' }, ['insertParent', 'sel']],
    ['Cmd+Enter inserts a parent', { key: 'Enter', mods: 'meta' }, ['insertParent', 'sel']],
    ['F2 edits', { key: 'F2' }, ['startEditing', 'sel']],
    ['Alt+ArrowUp moves up', { key: 'ArrowUp', mods: 'alt' }, ['moveAmongSiblings', 'sel', -1]],
    ['PageDown moves down', { key: 'PageDown' }, ['moveAmongSiblings', 'sel', 1]],
    ['Ctrl+PageUp moves up', { key: 'PageUp', mods: 'ctrl' }, ['moveAmongSiblings', 'sel', -1]],
    ['ArrowLeft navigates', { key: 'ArrowLeft' }, ['navigate', 'left']],
    ['F1 fits', { key: 'F1' }, ['fitView']],
    ['Ctrl+= zooms in', { key: '=', mods: 'ctrl' }, ['zoomIn']],
    ['Ctrl++ zooms in', { key: '+', mods: 'ctrl' }, ['zoomIn']],
    ['Ctrl+- zooms out', { key: '-', mods: 'ctrl' }, ['zoomOut']],
    ['Ctrl+0 zooms to 100 %', { key: '0', mods: 'ctrl' }, ['zoomReset']],
    ['Delete deletes the selection', { key: 'Delete' }, ['deleteSelection']],
    ['Backspace deletes the selection', { key: 'Backspace' }, ['deleteSelection']],
    ['a plain letter is left alone', { key: 'a' }, null],
    ['a digit without a chord is left alone', { key: '1' }, null],
    ['keys in the node editor are left alone', { key: 'Tab', target: NODE_EDITOR }, null],
    ['keys in an input outside are left alone', { key: 'ArrowDown', target: OUTSIDE_INPUT }, null],
    ['Backspace on a dialog button deletes nothing', { key: 'Backspace', target: DIALOG_BUTTON }, null],
    ['Delete in the tab bar deletes nothing', { key: 'Delete', target: TAB_BAR }, null],
    ['keys on the page itself with nothing hovered are left alone', { key: 'Tab', target: BODY }, null],
  ])('%s', (_name, key, expected) => {
    const { press, calls } = session();
    expect(press(key)).toBe(expected !== null);
    expect(calls).toEqual(expected ? [expected] : []);
  });

  it.each<[string, Partial<MapKeyScope>, Press, Call | null]>([
    ['the hovered node is the target on the page itself', { selectedId: null, hoveredId: 'hov' }, { key: 'Tab', target: BODY }, ['addChild', 'hov']],
    ['also with no target at all', { selectedId: null, hoveredId: 'hov' }, { key: 'F2', target: null }, ['startEditing', 'hov']],
    ['and on the root element', { selectedId: null, hoveredId: 'hov' }, { key: 'Enter', target: ROOT_ELEMENT }, ['addSiblingAfter', 'hov']],
    ['the selection goes before the hovered node', { hoveredId: 'hov' }, { key: 'Tab' }, ['addChild', 'sel']],
    ['a hovered node does not open the rest of the page', { hoveredId: 'hov' }, { key: 'Backspace', target: TAB_BAR }, null],
    ['without a target Tab does nothing', { selectedId: null }, { key: 'Tab' }, null],
    ['without a target reordering does nothing', { selectedId: null }, { key: 'PageUp' }, null],
    ['without a selection Delete does nothing', { selectedId: null, hoveredId: 'hov' }, { key: 'Delete' }, null],
    ['read-only: arrows still move', { readOnly: true }, { key: 'ArrowDown' }, ['navigate', 'down']],
    ['read-only: Alt+ArrowDown only moves the selection', { readOnly: true }, { key: 'ArrowDown', mods: 'alt' }, ['navigate', 'down']],
    ['read-only: Tab adds nothing', { readOnly: true }, { key: 'Tab' }, null],
    ['read-only: Delete deletes nothing', { readOnly: true }, { key: 'Delete' }, null],
  ])('%s', (_name, scope, key, expected) => {
    const { press, calls } = session(scope);
    expect(press(key)).toBe(expected !== null);
    expect(calls).toEqual(expected ? [expected] : []);
  });
});

describe('the Ctrl+K chord', () => {
  it.each<[string, Press[], Call[]]>([
    ['"2" opens two levels', [{ key: 'k', mods: 'ctrl' }, { key: '2', at: 500 }], [['expandToLevel', 2]]],
    ['"0" and Cmd+K', [{ key: 'K', mods: 'meta' }, { key: '0' }], [['expandToLevel', 0]]],
    ['"=" opens every level', [{ key: 'k', mods: 'ctrl' }, { key: '=' }], [['expandToLevel', Infinity]]],
    ['modifiers keep it waiting', [{ key: 'k', mods: 'ctrl' }, { key: 'Shift' }, { key: 'Control' }, { key: '3' }], [['expandToLevel', 3]]],
    ['another key ends it and acts', [{ key: 'k', mods: 'ctrl' }, { key: 'ArrowUp' }, { key: '1' }], [['navigate', 'up']]],
    ['"1" after 2.5 s is an ordinary key', [{ key: 'k', mods: 'ctrl' }, { key: '1', at: 2500 }], []],
    ['it waits just under two seconds', [{ key: 'k', mods: 'ctrl' }, { key: '1', at: CHORD_MS - 1 }], [['expandToLevel', 1]]],
    ['a second Ctrl+K restarts the wait', [{ key: 'k', mods: 'ctrl' }, { key: 'k', mods: 'ctrl', at: 1500 }, { key: '4', at: 3000 }], [['expandToLevel', 4]]],
    ['a level key is used once', [{ key: 'k', mods: 'ctrl' }, { key: '2' }, { key: '3' }], [['expandToLevel', 2]]],
  ])('%s', (_name, presses, expected) => {
    const { press, calls } = session({ readOnly: true });
    for (const key of presses) press(key);
    expect(calls).toEqual(expected);
  });
});
