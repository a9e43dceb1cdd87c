import { useEffect } from 'react';
import { version as currentVersion } from '../../../config/app.json';
import { viewTranslate } from '../../i18n';
import { openExternal } from '../files/links';
import { PressedTitleButton } from '../PressedTitleButton';
import { report } from '../shell/report';
import { downloadUpdate, installUpdate, retryUpdate } from './operations';
import { isWebAddress, progressPercent, progressText, updateTitle } from './progress';
import {
  closeUpdateDialog,
  dismissUpdateNotice,
  openUpdateDialog,
  watchUpdateState,
  type UpdateState,
} from './updateState';
import './updates.css';

/** The update dialog while it is open, else the notice pill while it is asked for, else nothing. */
export function UpdateLayer() {
  const state = watchUpdateState();
  if (state.open) return <UpdateDialog state={state} />;
  if (state.notice) return <UpdatePill state={state} />;
  return null;
}

function UpdatePill({ state }: { state: UpdateState }) {
  const t = viewTranslate();
  const ready = state.phase === 'ready';
  const v = state.version ?? '';
  return (
    <div className="upd-pill" role="status">
      <span className="upd-pill-icon">{ready ? '✔' : '⬆'}</span>
      <span className="upd-pill-text">{t(ready ? 'update.noticeReady' : 'update.noticeAvailable', { v })}</span>
      <button type="button" className="upd-pill-open" onClick={openUpdateDialog}>
        {t('update.noticeOpen')}
      </button>
      <PressedTitleButton
        className="upd-pill-x"
        title={t('update.noticeDismiss')}
        aria-label={t('update.noticeDismiss')}
        onClick={dismissUpdateNotice}
      >
        ✕
      </PressedTitleButton>
    </div>
  );
}

function message(state: UpdateState, t: ReturnType<typeof viewTranslate>): string | null {
  const v = state.version ?? '';
  const c = currentVersion;
  switch (state.phase) {
    case 'checking':
      return t('update.checking');
    case 'uptodate':
      return t('update.uptodate', { c });
    case 'unsupported':
      return t('update.unsupported');
    case 'available':
      return t('update.available', { v, c });
    case 'downloading':
      return t('update.downloading', { v });
    case 'ready':
      return t('update.ready', { v });
    case 'error':
      return t('update.error');
    default:
      return null;
  }
}

function UpdateDialog({ state }: { state: UpdateState }) {
  const t = viewTranslate();
  const title = t(updateTitle(state.phase));
  const notesAddress = isWebAddress(state.notes) ? state.notes : null;
  const percent = progressPercent(state.received, state.total);

  // Escape closes the dialog from anywhere in the window, before the page sees the key.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.stopPropagation();
      closeUpdateDialog();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  const closeLabel =
    state.phase === 'downloading'
      ? 'update.background'
      : state.phase === 'available' || state.phase === 'ready'
        ? 'update.later'
        : 'update.close';
  const text = message(state, t);

  return (
    <div className="upd-overlay" onMouseDown={(e) => e.target === e.currentTarget && closeUpdateDialog()}>
      <div className="upd-dialog" role="dialog" aria-modal="true" aria-label={title}>
        <div className="upd-header">
          <span className="upd-title">{title}</span>
          <PressedTitleButton className="modal-close" title={t('update.close')} onClick={closeUpdateDialog}>
            ✕
          </PressedTitleButton>
        </div>
        {text !== null && <div className="upd-msg">{text}</div>}
        {state.phase === 'error' && state.error && <div className="upd-detail">{state.error}</div>}
        {state.phase === 'available' && state.notes && !notesAddress && <div className="upd-detail">{state.notes}</div>}
        {state.phase === 'downloading' && (
          <>
            <div className="upd-track">
              <div
                className={percent === null ? 'upd-fill indeterminate' : 'upd-fill'}
                style={percent === null ? undefined : { width: `${percent}%` }}
              />
            </div>
            <div className="upd-count">{progressText(state.received, state.total)}</div>
          </>
        )}
        <div className="upd-actions">
          {state.phase === 'available' && (
            <button type="button" className="upd-btn upd-btn-primary" onClick={() => void downloadUpdate()}>
              {t('update.download')}
            </button>
          )}
          {state.phase === 'ready' && (
            <button type="button" className="upd-btn upd-btn-primary" onClick={() => void installUpdate()}>
              {t('update.restart')}
            </button>
          )}
          {state.phase === 'error' && (
            <button type="button" className="upd-btn upd-btn-primary" onClick={() => void retryUpdate()}>
              {t('update.retry')}
            </button>
          )}
          {notesAddress && state.phase !== 'downloading' && (
            <button type="button" className="upd-btn" onClick={() => report(openExternal(notesAddress))}>
              {t('update.notes')}
            </button>
          )}
          <button type="button" className="upd-btn" onClick={closeUpdateDialog}>
            {t(closeLabel)}
          </button>
        </div>
      </div>
    </div>
  );
}
