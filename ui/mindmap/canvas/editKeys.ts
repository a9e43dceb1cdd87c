// Keys and text of the in-place node editor.

/** What a key press in the editor asks for. */
export type EditKeyAction = 'commit' | 'cancel' | null;

/** The fields of a key event the decision reads. */
export interface EditKey {
  key: string;
  shiftKey: boolean;
  isComposing: boolean;
  keyCode: number;
}

/**
 * Enter without Shift commits and Escape cancels, unless an input method is
 * composing: its Enter picks a candidate (WebKit reports the Enter that ends
 * a composition with key code 229 and no composing flag).
 */
export function editKeyAction(event: EditKey): EditKeyAction {
  if (event.isComposing || event.keyCode === 229) return null;
  if (event.key === 'Enter' && !event.shiftKey) return 'commit';
  if (event.key === 'Escape') return 'cancel';
  return null;
}
