// The editor's right-click menu is opened through one slot: the mounted menu
// component puts its opener there, and the live preview's right-click
// handler calls `openEditorContextMenu` without holding the component.

/** Where the menu was asked for (window coordinates) and whether any selection range is non-empty. */
export interface ContextMenuRequest {
  x: number;
  y: number;
  hasSelection: boolean;
}

let opener: ((request: ContextMenuRequest) => void) | null = null;

/** Sets (or with null clears) the function that opens the menu; called by the menu component. */
export function setEditorContextMenuOpener(open: ((request: ContextMenuRequest) => void) | null): void {
  opener = open;
}

/** Opens the editor's menu; nothing while no menu component is mounted. */
export function openEditorContextMenu(request: ContextMenuRequest): void {
  opener?.(request);
}

/** Space kept between the menu and the window's right and bottom edges, and its left and top ones. */
export const MENU_FAR_MARGIN = 8;
export const MENU_NEAR_MARGIN = 4;

/** The menu's top-left corner: at the pointer, moved left and up so it ends 8 px inside the window, never closer than 4 px to its left and top. */
export function placeMenu(
  at: { x: number; y: number },
  menu: { width: number; height: number },
  window: { width: number; height: number },
): { left: number; top: number } {
  const left = Math.max(MENU_NEAR_MARGIN, Math.min(at.x, window.width - MENU_FAR_MARGIN - menu.width));
  const top = Math.max(MENU_NEAR_MARGIN, Math.min(at.y, window.height - MENU_FAR_MARGIN - menu.height));
  return { left, top };
}
