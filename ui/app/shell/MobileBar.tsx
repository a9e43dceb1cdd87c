import { viewTranslate } from '../../i18n';
import { newDocument, openFileDialog, saveDocument } from '../files';
import { useAppStore } from '../store';
import { report } from './report';

/** Four large buttons for touch screens: new, open, save, and the switch between editor and map. */
export function MobileBar() {
  const t = viewTranslate();
  const mode = useAppStore((s) => s.mode);
  const splitView = useAppStore((s) => s.splitView);
  const dirty = useAppStore((s) => s.dirty);
  const setSplitView = useAppStore((s) => s.setSplitView);
  const toggleMode = useAppStore((s) => s.toggleMode);
  const mapAlone = !splitView && mode === 'mindmap';

  return (
    <div className="mobilebar">
      <button type="button" title={t('mobile.new')} onClick={() => report(newDocument())}>
        <span className="mobilebar-icon">📄</span>
        <span>{t('mobile.new')}</span>
      </button>
      <button type="button" title={t('mobile.open')} onClick={() => report(openFileDialog())}>
        <span className="mobilebar-icon">📂</span>
        <span>{t('mobile.open')}</span>
      </button>
      <button type="button" title={t('mobile.save')} onClick={() => report(saveDocument())}>
        <span className="mobilebar-icon">💾</span>
        <span>{t('mobile.save') + (dirty ? ' ●' : '')}</span>
      </button>
      <button
        type="button"
        className="mobilebar-primary"
        title={t('mobile.toggleTooltip')}
        onClick={() => (splitView ? setSplitView(false) : toggleMode())}
      >
        <span className="mobilebar-icon">{mapAlone ? '✎' : '🗺'}</span>
        <span>{mapAlone ? t('mobile.editor') : t('mobile.mindmap')}</span>
      </button>
    </div>
  );
}
