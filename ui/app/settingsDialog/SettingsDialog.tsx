import { useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { viewTranslate } from '../../i18n';
import { getWindowMaterial } from '../../themes/windowMaterial';
import { isWindows } from '../platform';
import { PressedTitleButton } from '../PressedTitleButton';
import type { WindowMaterial } from '../settings';
import { useAppStore } from '../store';
import { geometryHost, openGeometrySwitch, type GeometryHost, type GeometrySwitch } from './geometrySwitch';
import type { RowContext } from './rows';
import { SettingRows } from './SettingRows';
import { shownSections, startSection, type SettingsSectionId } from './sections';
import './settingsDialog.css';

export interface SettingsDialogProps {
  initialSection?: SettingsSectionId;
  onClose: () => void;
  /** The update row of the About section, where updates are offered. */
  aboutUpdateRow?: ReactNode;
  /** The host's remember-geometry commands (tests pass their own). */
  geometry?: GeometryHost;
}

/**
 * The host's remember-geometry preference for this opening of the dialog. The
 * switch is opened before the dialog is first painted and read when clicked,
 * so a click right after the dialog appears is not lost.
 */
function useRememberGeometry(host: GeometryHost): [boolean, RefObject<GeometrySwitch | null>] {
  const [on, setOn] = useState(false);
  const geometrySwitch = useRef<GeometrySwitch | null>(null);
  useLayoutEffect(() => {
    const opened = openGeometrySwitch(host, setOn);
    geometrySwitch.current = opened;
    return () => {
      opened.close();
      geometrySwitch.current = null;
    };
  }, [host]);
  return [on, geometrySwitch];
}

/** The material this window was started with; "none" until the host answered. */
function useLaunchMaterial(): WindowMaterial {
  const [material, setMaterial] = useState<WindowMaterial>('none');
  useEffect(() => {
    if (!isWindows) return;
    let open = true;
    void getWindowMaterial().then((answer) => open && setMaterial(answer));
    return () => {
      open = false;
    };
  }, []);
  return material;
}

/** Closes on Escape wherever the focus is; the page below never sees that key. */
function useEscapeCloses(onClose: () => void): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      onClose();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [onClose]);
}

/** Every setting in one window-filling dialog; each change applies at once. */
export function SettingsDialog({ initialSection, onClose, aboutUpdateRow, geometry = geometryHost }: SettingsDialogProps) {
  const t = viewTranslate();
  const [current, setCurrent] = useState(() => startSection(initialSection));
  const state = useAppStore((s) => s);
  const [rememberGeometry, geometrySwitch] = useRememberGeometry(geometry);
  const launchMaterial = useLaunchMaterial();
  useEscapeCloses(onClose);

  const ctx: RowContext = {
    state,
    isWindows,
    launchMaterial,
    rememberGeometry,
    setRememberGeometry: () => geometrySwitch.current?.click(),
  };
  const body = current.body;

  return (
    <div className="settings-overlay" role="dialog" aria-modal="true">
      <nav className="settings-sidebar">
        <div className="settings-title">{t('settings.title')}</div>
        {shownSections.map((section) => (
          <button
            key={section.value}
            type="button"
            className={section.value === current.value ? 'settings-nav-item active' : 'settings-nav-item'}
            data-section={section.value}
            onClick={() => setCurrent(section)}
          >
            <span className="settings-nav-icon">{section.icon}</span>
            {t(section.labelKey)}
          </button>
        ))}
      </nav>
      <main className="settings-main">
        <header className="settings-header">
          <h2>{t(current.labelKey)}</h2>
          <PressedTitleButton className="modal-close" title={t('common.closeEsc')} onClick={onClose}>
            ✕
          </PressedTitleButton>
        </header>
        <div className="settings-body" key={current.value} data-section={current.value}>
          {body && ('rows' in body ? <SettingRows rows={body.rows} ctx={ctx} /> : <body.component updateRow={aboutUpdateRow} />)}
        </div>
      </main>
    </div>
  );
}
