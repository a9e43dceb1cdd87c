import { viewTranslate } from '../../i18n';
import { RowFrame } from '../settingsDialog/RowFrame';
import { checkForUpdate, updaterSupported } from './operations';
import { watchUpdateState } from './updateState';

/** About's update row (desktops only): a manual check that opens the update dialog, following the update state. */
export function UpdateRow() {
  const t = viewTranslate();
  const { phase } = watchUpdateState();
  if (!updaterSupported()) return null;
  return (
    <RowFrame labelKey="update.settings">
      <button
        type="button"
        className="setting-button"
        disabled={phase === 'checking' || phase === 'downloading'}
        onClick={() => void checkForUpdate(true)}
      >
        {t(phase === 'checking' ? 'update.checking' : 'update.check')}
      </button>
    </RowFrame>
  );
}
