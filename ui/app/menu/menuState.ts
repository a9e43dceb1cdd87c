import { menuFieldNames, type MenuState } from '../actions';
import type { AppState } from '../store';

/** The store fields the menus read, picked from the whole state; compared field by field, typing leaves them equal. */
export function pickMenuState(state: AppState): MenuState {
  const picked: Partial<Record<keyof MenuState, unknown>> = {};
  for (const name of menuFieldNames) picked[name] = state[name];
  return picked as MenuState;
}
