import { useEffect, useRef, useState, type ReactElement } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { viewTranslate, type Translate } from '../../i18n';
import { displayName } from '../files/paths';
import { isMac, isMobile } from '../platform';
import { PressedTitleButton } from '../PressedTitleButton';
import { useAppStore } from '../store';
import { buildMenus } from './buildMenus';
import { MenuEntries } from './MenuEntries';
import { pickMenuState } from './menuState';
import type { Menu } from './types';
import './menubar.css';

/** Listens on the document while `on` holds; the listener goes when it stops holding or the component goes. */
function useDocumentListener<K extends keyof DocumentEventMap>(on: boolean, type: K, listener: (event: DocumentEventMap[K]) => void): void {
  const latest = useRef(listener);
  latest.current = listener;
  useEffect(() => {
    if (!on) return;
    const hear = (event: DocumentEventMap[K]) => latest.current(event);
    document.addEventListener(type, hear);
    return () => document.removeEventListener(type, hear);
  }, [on, type]);
}

function DocumentName({ filePath, dirty, t }: { filePath: string | null; dirty: boolean; t: Translate }) {
  return (
    <div className="menubar-title">
      <span className="menubar-title-name">{filePath === null ? t('app.untitled') : displayName(filePath)}</span>
      {dirty && (
        <span className="dirty-dot" title={t('app.dirtyTooltip')}>
          ●
        </span>
      )}
    </div>
  );
}

/** The desktop bar: the seven menu titles, one open list at a time, and the document name. */
function DesktopBar({ menus, name }: { menus: readonly Menu[]; name: ReactElement }) {
  const [open, setOpen] = useState<string | null>(null);
  const bar = useRef<HTMLDivElement>(null);
  const close = () => setOpen(null);

  useDocumentListener(open !== null, 'mousedown', (event) => {
    if (!bar.current?.contains(event.target as Node)) close();
  });
  useDocumentListener(open !== null, 'keydown', (event) => {
    if (event.key === 'Escape') close();
  });

  return (
    <div className="menubar" ref={bar}>
      {menus.map((menu) => (
        <div key={menu.id} className="menubar-menu" data-menu={menu.id}>
          <button
            type="button"
            className={open === menu.id ? 'menubar-menu-title open' : 'menubar-menu-title'}
            aria-haspopup="menu"
            aria-expanded={open === menu.id}
            onClick={() => setOpen(open === menu.id ? null : menu.id)}
            onMouseEnter={() => open !== null && open !== menu.id && setOpen(menu.id)}
          >
            {menu.label}
          </button>
          {open === menu.id && (
            <div className="menubar-dropdown" role="menu">
              <MenuEntries items={menu.items} close={close} touch={false} />
            </div>
          )}
        </div>
      ))}
      {name}
    </div>
  );
}

/** The touch bar: the document name and a button that opens a drawer holding the seven menus. */
function TouchBar({ menus, name, t }: { menus: readonly Menu[]; name: ReactElement; t: Translate }) {
  const [drawer, setDrawer] = useState(false);
  const [section, setSection] = useState<string | null>('file');
  const close = () => setDrawer(false);

  useEffect(() => {
    if (!drawer) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setDrawer(false);
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [drawer]);

  return (
    <div className="menubar menubar-mobile">
      {name}
      <PressedTitleButton
        className="menubar-hamburger"
        aria-label={t('mobile.menu')}
        title={t('mobile.menu')}
        aria-expanded={drawer}
        onClick={() => setDrawer(!drawer)}
      >
        ☰
      </PressedTitleButton>
      {drawer && (
        <div className="drawer-backdrop" onMouseDown={close}>
          <div className="drawer" role="menu" onMouseDown={(event) => event.stopPropagation()}>
            <div className="drawer-head">
              <span className="drawer-title">Quillora</span>
              <PressedTitleButton className="drawer-close" title={t('common.closeEsc')} aria-label={t('common.closeEsc')} onClick={close}>
                ✕
              </PressedTitleButton>
            </div>
            <div className="drawer-body">
              {menus.map((menu) => (
                <div key={menu.id} className="drawer-section" data-menu={menu.id}>
                  <button
                    type="button"
                    className={section === menu.id ? 'drawer-section-title open' : 'drawer-section-title'}
                    aria-expanded={section === menu.id}
                    onClick={() => setSection(section === menu.id ? null : menu.id)}
                  >
                    <span>{menu.label}</span>
                    <span className="drawer-caret">{section === menu.id ? '▾' : '▸'}</span>
                  </button>
                  {section === menu.id && (
                    <div className="drawer-items">
                      <MenuEntries items={menu.items} close={close} touch />
                    </div>
                  )}
                </div>
              ))}
            </div>
          </div>
        </div>
      )}
    </div>
  );
}

/**
 * The bar at the top of the window: the menus (a drawer on touch screens)
 * and the active document's name. It reads only the store fields the menus
 * show, so typing in a document does not draw it again.
 */
export function MenuBar() {
  const t = viewTranslate();
  const state = useAppStore(useShallow(pickMenuState));
  const menus = buildMenus(state, { isMac, isMobile }, t);
  const name = <DocumentName filePath={state.filePath} dirty={state.dirty} t={t} />;
  return isMobile ? <TouchBar menus={menus} name={name} t={t} /> : <DesktopBar menus={menus} name={name} />;
}
