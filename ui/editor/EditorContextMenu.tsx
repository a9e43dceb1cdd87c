import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { formatShortcut } from '../app/platform';
import { viewTranslate } from '../i18n';
import { copyAsHtml, editorCopy, editorCut, editorPaste } from './clipboardCommands';
import { placeMenu, setEditorContextMenuOpener, type ContextMenuRequest } from './contextMenuSlot';
import { editorSelectAll } from './editorCommands';

/** One entry of the editor's menu, drawn like the menu bar's entries. */
export function ContextMenuItem(props: { label: string; shortcut?: string; disabled?: boolean; onClick: () => void }) {
  return (
    <button type="button" role="menuitem" className="menubar-item" disabled={props.disabled} onClick={props.disabled ? undefined : props.onClick}>
      <span className="menubar-check" />
      <span className="menubar-label">{props.label}</span>
      <span className="menubar-shortcut">{props.shortcut ? formatShortcut(props.shortcut) : ''}</span>
    </button>
  );
}

/** The editor's own right-click menu: clipboard commands and Select all on the active view. */
export function EditorContextMenu() {
  const t = viewTranslate();
  const [request, setRequest] = useState<ContextMenuRequest | null>(null);
  const [place, setPlace] = useState<{ left: number; top: number } | null>(null);
  const menu = useRef<HTMLDivElement>(null);

  useEffect(() => {
    setEditorContextMenuOpener((next) => {
      setPlace(null);
      setRequest(next);
    });
    return () => setEditorContextMenuOpener(null);
  }, []);

  useLayoutEffect(() => {
    if (!request || !menu.current) return;
    const box = menu.current.getBoundingClientRect();
    setPlace(placeMenu(request, box, { width: window.innerWidth, height: window.innerHeight }));
  }, [request]);

  useEffect(() => {
    if (!request) return;
    const close = (): void => setRequest(null);
    const onDown = (event: MouseEvent): void => {
      if (!menu.current?.contains(event.target as Node)) close();
    };
    const onKey = (event: KeyboardEvent): void => {
      if (event.key === 'Escape') close();
    };
    document.addEventListener('mousedown', onDown, true);
    document.addEventListener('keydown', onKey, true);
    document.addEventListener('scroll', close, true);
    window.addEventListener('blur', close);
    window.addEventListener('resize', close);
    return () => {
      document.removeEventListener('mousedown', onDown, true);
      document.removeEventListener('keydown', onKey, true);
      document.removeEventListener('scroll', close, true);
      window.removeEventListener('blur', close);
      window.removeEventListener('resize', close);
    };
  }, [request]);

  if (!request) return null;
  const run = (command: () => unknown) => (): void => {
    setRequest(null);
    void command();
  };
  const noSelection = !request.hasSelection;
  return (
    <div
      ref={menu}
      className="editor-context-menu menubar-dropdown"
      role="menu"
      style={{ left: place?.left ?? request.x, top: place?.top ?? request.y, visibility: place ? 'visible' : 'hidden' }}
      onContextMenu={(event) => event.preventDefault()}
    >
      <ContextMenuItem label={t('edit.cut')} shortcut="Ctrl+X" disabled={noSelection} onClick={run(editorCut)} />
      <ContextMenuItem label={t('edit.copy')} shortcut="Ctrl+C" disabled={noSelection} onClick={run(editorCopy)} />
      <ContextMenuItem label={t('edit.copyHtml')} disabled={noSelection} onClick={run(copyAsHtml)} />
      <ContextMenuItem label={t('edit.paste')} shortcut="Ctrl+V" onClick={run(editorPaste)} />
      <div className="menubar-sep" role="separator" />
      <ContextMenuItem label={t('edit.selectAll')} shortcut="Ctrl+A" onClick={run(editorSelectAll)} />
    </div>
  );
}
