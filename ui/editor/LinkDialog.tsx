import { useEffect, useRef, useState, useSyncExternalStore, type KeyboardEvent } from 'react';
import { PressedTitleButton } from '../app/PressedTitleButton';
import { viewTranslate } from '../i18n';
import { resolveImageSrc } from './imageSrc';
import { applyLinkDraft, removeLinkDraft, type LinkEdit } from './linkDraft';
import { browseForLinkTarget, linkDialogStore } from './linkDialogStore';
import './linkDialog.css';

const digitsOnly = (text: string): string => text.replace(/\D/g, '');

function titleKey(draft: LinkEdit): string {
  if (draft.kind === 'image') return draft.editing ? 'linkdlg.editImage' : 'linkdlg.insertImage';
  return draft.editing ? 'linkdlg.editLink' : 'linkdlg.insertLink';
}

/** The link and image dialog: shown while the dialog store holds a draft. */
export function LinkDialog() {
  const { draft, nonce } = useSyncExternalStore(linkDialogStore.subscribe, linkDialogStore.getState);
  const t = viewTranslate();
  const [text, setText] = useState('');
  const [url, setUrl] = useState('');
  const [width, setWidth] = useState('');
  const [height, setHeight] = useState('');
  const textField = useRef<HTMLInputElement>(null);
  const urlField = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!draft) return;
    setText(draft.text);
    setUrl(draft.url);
    setWidth(draft.width);
    setHeight(draft.height);
    const field = draft.kind === 'image' || draft.text.trim() ? urlField.current : textField.current;
    field?.focus();
    field?.select();
    // Only a new opening resets the fields.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [nonce]);

  useEffect(() => {
    if (!draft) return;
    const onKey = (event: globalThis.KeyboardEvent): void => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      linkDialogStore.getState().close();
      draft.view.focus();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [draft]);

  if (!draft) return null;
  const image = draft.kind === 'image';
  const edited = (): LinkEdit => ({ ...draft, text, url, width, height });
  const blank = url.trim() === '';
  const close = (): void => linkDialogStore.getState().close();
  const cancel = (): void => {
    close();
    draft.view.focus();
  };
  const apply = (): void => {
    if (blank) return;
    applyLinkDraft(edited());
    close();
  };
  const remove = (): void => {
    removeLinkDraft(edited());
    close();
  };
  const browse = async (): Promise<void> => {
    const path = await browseForLinkTarget(draft.kind);
    if (path === null) return;
    setUrl(path);
    urlField.current?.focus();
  };
  const onKeyDown = (event: KeyboardEvent): void => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    apply();
  };
  const preview = image && url.trim() ? resolveImageSrc(url) : null;
  const title = t(titleKey(draft));

  return (
    <div className="link-dialog-backdrop" onMouseDown={cancel}>
      <div
        className="link-dialog"
        role="dialog"
        aria-modal="true"
        aria-label={title}
        onMouseDown={(event) => event.stopPropagation()}
        onKeyDown={onKeyDown}
      >
        <div className="link-dialog-head">
          <span className="link-dialog-title">{title}</span>
          <PressedTitleButton className="link-dialog-close" title={t('linkdlg.cancel')} onClick={cancel}>
            ✕
          </PressedTitleButton>
        </div>
        <label className="link-dialog-row">
          <span>{t(image ? 'linkdlg.alt' : 'linkdlg.text')}</span>
          <input
            ref={textField}
            className="link-dialog-text"
            value={text}
            placeholder={t(image ? 'linkdlg.altPlaceholder' : 'linkdlg.textPlaceholder')}
            onChange={(e) => setText(e.target.value)}
          />
        </label>
        <label className="link-dialog-row">
          <span>{t(image ? 'linkdlg.src' : 'linkdlg.url')}</span>
          <span className="link-dialog-target">
            <input
              ref={urlField}
              className="link-dialog-url"
              value={url}
              spellCheck={false}
              placeholder={t(image ? 'linkdlg.srcPlaceholder' : 'linkdlg.urlPlaceholder')}
              onChange={(e) => setUrl(e.target.value)}
            />
            <button type="button" className="link-dialog-browse" onClick={() => void browse()}>
              {t('linkdlg.browse')}
            </button>
          </span>
        </label>
        {image && (
          <div className="link-dialog-row">
            <span>{t('linkdlg.size')}</span>
            <span className="link-dialog-size">
              <input className="link-dialog-width" inputMode="numeric" value={width} placeholder={t('linkdlg.width')} onChange={(e) => setWidth(digitsOnly(e.target.value))} />
              ×
              <input
                className="link-dialog-height"
                inputMode="numeric"
                value={height}
                disabled={width.trim() === ''}
                placeholder={t('linkdlg.height')}
                onChange={(e) => setHeight(digitsOnly(e.target.value))}
              />
              <span className="link-dialog-hint">{t('linkdlg.sizeHint')}</span>
            </span>
          </div>
        )}
        {preview && (
          <div className="link-dialog-preview">
            <img src={preview} alt="" onError={(e) => ((e.target as HTMLImageElement).style.display = 'none')} onLoad={(e) => ((e.target as HTMLImageElement).style.display = '')} />
          </div>
        )}
        <div className="link-dialog-buttons">
          {draft.editing && (
            <button type="button" className="link-dialog-remove" onClick={remove}>
              {t(image ? 'linkdlg.removeImage' : 'linkdlg.removeLink')}
            </button>
          )}
          <span className="link-dialog-spacer" />
          <button type="button" className="link-dialog-cancel" onClick={cancel}>
            {t('linkdlg.cancel')}
          </button>
          <button type="button" className="link-dialog-apply" disabled={blank} onClick={apply}>
            {t('linkdlg.apply')}
          </button>
        </div>
      </div>
    </div>
  );
}
