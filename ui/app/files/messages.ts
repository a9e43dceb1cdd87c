// Message boxes of the file operations. They carry the product name as title;
// a box that cannot be shown is logged, and a question that cannot be asked
// counts as "No", so that nothing is dropped because a dialog failed.
import { translate, type MessageParams } from '../../i18n';
import { ask, message } from '../../host/dialog';

/** The title of every message box. */
export const messageTitle = 'Quillora';

/** The text of a key in the current language. */
export function fileText(key: string, params?: MessageParams): string {
  return translate(key, params);
}

/** An error box; a box that cannot be shown is logged instead. */
export async function showError(text: string): Promise<void> {
  try {
    await message(text, { title: messageTitle, kind: 'error' });
  } catch (reason) {
    console.error(text, reason);
  }
}

/** A warning box; a box that cannot be shown is logged instead. */
export async function showWarning(text: string): Promise<void> {
  try {
    await message(text, { title: messageTitle, kind: 'warning' });
  } catch (reason) {
    console.warn(text, reason);
  }
}

/** A Yes/No warning: true only for Yes; a box that cannot be shown counts as No. */
export async function askYes(text: string): Promise<boolean> {
  try {
    return await ask(text, { title: messageTitle, kind: 'warning' });
  } catch (reason) {
    console.warn('could not ask:', text, reason);
    return false;
  }
}

/** The failure text of a rejected host call. */
export function failureText(reason: unknown): string {
  return reason instanceof Error ? reason.message : String(reason);
}
