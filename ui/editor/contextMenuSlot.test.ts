import { afterEach, describe, expect, it } from 'vitest';
import { openEditorContextMenu, placeMenu, setEditorContextMenuOpener, type ContextMenuRequest } from './contextMenuSlot';

afterEach(() => setEditorContextMenuOpener(null));

describe('the editor menu’s slot', () => {
  it('opens through the mounted opener only', () => {
    const seen: ContextMenuRequest[] = [];
    openEditorContextMenu({ x: 1, y: 2, hasSelection: false });
    setEditorContextMenuOpener((request) => seen.push(request));
    openEditorContextMenu({ x: 3, y: 4, hasSelection: true });
    setEditorContextMenuOpener(null);
    openEditorContextMenu({ x: 5, y: 6, hasSelection: false });
    expect(seen).toEqual([{ x: 3, y: 4, hasSelection: true }]);
  });
});

describe('placing the menu', () => {
  const win = { width: 1000, height: 800 };
  const menu = { width: 200, height: 150 };
  it.each([
    ['at the pointer when it fits', { x: 100, y: 100 }, { left: 100, top: 100 }],
    ['near the bottom-right corner: 8 px inside', { x: 990, y: 795 }, { left: 792, top: 642 }],
    ['exactly fitting', { x: 792, y: 642 }, { left: 792, top: 642 }],
    ['never closer than 4 px to the left and top', { x: 0, y: 1 }, { left: 4, top: 4 }],
  ])('%s', (_, at, place) => {
    expect(placeMenu(at, menu, win)).toEqual(place);
  });

  it('a menu larger than the window keeps 4 px at the left and top', () => {
    expect(placeMenu({ x: 50, y: 50 }, { width: 2000, height: 2000 }, win)).toEqual({ left: 4, top: 4 });
  });
});
