// The window's named commands in one registry. Menus, the touch drawer and
// the window's keys find an action by its name and call its `perform`, so an
// entry and its shortcut always do the same thing.
import { editingActions } from './editingActions';
import { fileActions } from './fileActions';
import { findActions } from './findActions';
import { helpActions, themeActions } from './themeActions';
import type { Action, MenuState } from './types';
import { viewActions } from './viewActions';

export { chooseAccent, chooseEditorTheme } from './themeActions';
export { openRecent } from './fileActions';
export { floraStyleLabelKey } from './viewActions';
export { menuFieldNames, type Action, type ActionView, type MenuState } from './types';

/** Every named action, by name. */
export const actions: ReadonlyMap<string, Action> = new Map(
  [...fileActions, ...editingActions, ...findActions, ...viewActions, ...themeActions, ...helpActions].map((action) => [action.id, action]),
);

/** The action named `id`; an unknown name is a programming error. */
export function action(id: string): Action {
  const found = actions.get(id);
  if (!found) throw new Error(`no action named "${id}"`);
  return found;
}

/** Whether the editor, or the map, is on screen. */
export function viewShown(state: Pick<MenuState, 'mode' | 'splitView'>, view: 'editor' | 'map'): boolean {
  return state.splitView || state.mode === (view === 'editor' ? 'editor' : 'mindmap');
}

/** Whether an action can be chosen from a menu now: built, its view shown, its condition met. */
export function actionEnabled(found: Action, state: MenuState): boolean {
  if (!found.perform) return false;
  if (found.view && !viewShown(state, found.view)) return false;
  return found.available?.(state) ?? true;
}

/** Runs the action `id` when it is built; true when it ran. */
export function runAction(id: string): boolean {
  const { perform } = action(id);
  perform?.();
  return perform !== undefined;
}
