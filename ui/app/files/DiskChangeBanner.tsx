import { useState } from 'react';
import { viewTranslate } from '../../i18n';
import { useAppStore } from '../store';
import { reloadFromDisk, useDiskConflicts } from './diskChanges';
import { displayName } from './paths';
import { keepMine } from './save';
import './diskChangeBanner.css';

/**
 * The bar over the view while the active document's file changed on disk
 * under unsaved edits: reload the file (dropping the edits) or keep the
 * edits (written over the file).
 */
export function DiskChangeBanner() {
  const t = viewTranslate();
  const filePath = useAppStore((s) => s.filePath);
  const docId = useAppStore((s) => s.docId);
  const changed = useDiskConflicts((s) => filePath !== null && s.paths.has(filePath));
  const [busy, setBusy] = useState(false);
  if (!changed || filePath === null) return null;
  const run = (action: () => Promise<unknown>) => {
    setBusy(true);
    void action().finally(() => setBusy(false));
  };
  return (
    <div className="disk-change-banner" role="alert">
      <span className="disk-change-text">{t('file.changedOnDisk', { name: displayName(filePath) })}</span>
      <button type="button" disabled={busy} onClick={() => run(() => reloadFromDisk(docId, { discardEdits: true }))}>
        {t('file.reloadFromDisk')}
      </button>
      <button type="button" disabled={busy} onClick={() => run(() => keepMine(docId))}>
        {t('file.keepMine')}
      </button>
    </div>
  );
}
