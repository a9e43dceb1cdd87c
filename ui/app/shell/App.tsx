import { useEffect, useState } from 'react';
import { translate, viewTranslate } from '../../i18n';
import { onCloseRequested } from '../../host/window';
import { confirmWindowClose, DiskChangeBanner, startAutoSave, startDiskWatch } from '../files';
import { showError } from '../files/messages';
import { onSettingsStorageFull } from '../settings';
import { installOpenUri, listenFileDrops, startFileIntake } from '../intake/intake';
import { MenuBar } from '../menu/MenuBar';
import { setSettingsOpener, SettingsDialog, type SettingsSectionId } from '../settingsDialog';
import { isMobile } from '../platform';
import { appStore, useAppStore } from '../store';
import { windowMaterialEffect } from '../../themes/windowMaterial';
import { MarkdownEditor } from '../../editor';
import { BackgroundEffectCanvas } from '../../effects/BackgroundEffectCanvas';
import { MindmapView } from '../../mindmap/MindmapView';
import { MobileBar } from './MobileBar';
import { SplitView } from './SplitView';
import { scheduleUpdateChecks, UpdateLayer, UpdateRow } from '../updates';
import { TabBar } from './TabBar';
import { useHostListener } from './useHostListener';
import { useRootStyle } from './rootStyle';
import { editorKey, mindKey } from './viewKeys';
import { handleWindowKey } from './windowKeys';

/**
 * The window's shell: the bars, the view of the active document, the background effect, the
 * settings dialog while it is open, the update layer, the drop hint; it keeps the root style, the window material and title in step,
 * schedules update checks, takes files in, auto-saves, watches the open files for changes on disk, tells when
 * settings cannot be saved, hears the window's keys and saves (or asks) before the window closes.
 */
export function App() {
  const t = viewTranslate();
  const [dropActive, setDropActive] = useState(false);
  const [settingsSection, setSettingsSection] = useState<SettingsSectionId | null>(null);
  const mode = useAppStore((s) => s.mode);
  const splitView = useAppStore((s) => s.splitView);
  const revision = useAppStore((s) => s.revision);
  const mapKey = useAppStore(mindKey);

  useRootStyle();
  useEffect(() => windowMaterialEffect(appStore), []);
  useEffect(() => setSettingsOpener(setSettingsSection), []);
  useEffect(() => scheduleUpdateChecks(), []);
  useHostListener(() => startFileIntake(new URLSearchParams(window.location.search)));
  useEffect(() => installOpenUri(), []);
  useHostListener(() => listenFileDrops(setDropActive));
  useEffect(() => startAutoSave(), []);
  useHostListener(startDiskWatch);
  useEffect(() => onSettingsStorageFull(() => void showError(translate('settings.storageFull'))), []);
  useEffect(() => {
    window.addEventListener('keydown', handleWindowKey);
    return () => window.removeEventListener('keydown', handleWindowKey);
  }, []);
  useHostListener(() => onCloseRequested(confirmWindowClose));

  return (
    <div className={isMobile ? 'app is-mobile' : 'app'}>
      <MenuBar />
      <TabBar />
      {isMobile && <MobileBar />}
      <DiskChangeBanner />
      <div className="view" data-view={splitView ? 'split' : mode}>
        {splitView ? (
          <SplitView first={<MarkdownEditor key={editorKey({ revision })} />} second={<MindmapView key={mapKey} />} />
        ) : mode === 'editor' ? (
          <MarkdownEditor key={editorKey({ revision })} />
        ) : (
          <MindmapView key={mapKey} />
        )}
      </div>
      <BackgroundEffectCanvas />
      {settingsSection !== null && (
        <SettingsDialog initialSection={settingsSection} onClose={() => setSettingsSection(null)} aboutUpdateRow={<UpdateRow />} />
      )}
      <UpdateLayer />
      {dropActive && (
        <div className="drop-overlay">
          <div className="drop-overlay-box">{t('app.dropHint')}</div>
        </div>
      )}
    </div>
  );
}
