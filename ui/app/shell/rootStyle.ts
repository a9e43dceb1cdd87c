import { useEffect } from 'react';
import { setTitle } from '../../host/window';
import { checkRadiusValue } from '../../themes';
import { displayName } from '../files';
import { useAppStore } from '../store';

/** The window title for a document: its name and " - Quillora", or "Quillora" while untitled. */
export function windowTitle(filePath: string | null): string {
  return filePath === null ? 'Quillora' : `${displayName(filePath)} - Quillora`;
}

/** Keeps the accent colour, the palette's light or dark set, the checkbox radius and the window title in step with the store. */
export function useRootStyle(): void {
  const themeColor = useAppStore((s) => s.themeColor);
  const themeMode = useAppStore((s) => s.editorThemeMode);
  const checkboxShape = useAppStore((s) => s.checkboxShape);
  const checkboxRadius = useAppStore((s) => s.checkboxRadius);
  const filePath = useAppStore((s) => s.filePath);
  const root = document.documentElement;

  useEffect(() => root.style.setProperty('--accent', themeColor), [root, themeColor]);
  useEffect(() => root.setAttribute('data-mode', themeMode), [root, themeMode]);
  useEffect(
    () => root.style.setProperty('--ed-check-radius', checkRadiusValue(checkboxShape, checkboxRadius)),
    [root, checkboxShape, checkboxRadius],
  );
  useEffect(() => {
    const title = windowTitle(filePath);
    document.title = title;
    setTitle(title).catch(() => {});
  }, [filePath]);
}
