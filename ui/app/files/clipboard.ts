import { appStore } from '../store';

/** Puts the active document's path on the clipboard; false without a path or when the clipboard refuses. */
export async function copyFilePath(): Promise<boolean> {
  const { filePath } = appStore.getState();
  if (filePath === null) return false;
  try {
    await navigator.clipboard.writeText(filePath);
    return true;
  } catch {
    return false;
  }
}
