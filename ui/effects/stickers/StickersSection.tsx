// The settings section of the stickers: the switch, how many and how much
// room they need, and the library of pictures, added from image files.
import { useRef, useState, type ChangeEvent } from 'react';
import { viewTranslate } from '../../i18n';
import { PressedTitleButton } from '../../app/PressedTitleButton';
import { usePressedTitle } from '../../app/pressedTitle';
import { maxStickers, stickerDensityRange, stickerMinSpaceRange, type StickerRecord } from '../../app/settings';
import { appStore, useAppStore } from '../../app/store';
import { RowFrame } from '../../app/settingsDialog/RowFrame';
import { Slider, Switch } from '../../app/settingsDialog/controls';
import { readFileAsDataUrl, stickerRecordsFromFiles } from './stickerFiles';
import './stickers.css';

/** Adds the files chosen in `input` to the library; the text key of a message, or null. */
async function addChosenFiles(input: HTMLInputElement): Promise<string | null> {
  const files = Array.from(input.files ?? []);
  // Cleared so that choosing the same file again is a change.
  input.value = '';
  if (files.length === 0) return null;
  const state = appStore.getState();
  const result = await stickerRecordsFromFiles(files, state.stickers.length, readFileAsDataUrl);
  if ('messageKey' in result) return result.messageKey;
  return appStore.getState().addStickers(result.records) ? null : 'stk.quota';
}

/** A sticker of the library and its remove button; its name title is left out while it is pressed, since it may go. */
function StickerCell({ sticker, removeLabel }: { sticker: StickerRecord; removeLabel: string }) {
  return (
    <div className="sticker-cell" {...usePressedTitle(sticker.name)}>
      <img src={sticker.dataUrl} alt={sticker.name} draggable={false} />
      <PressedTitleButton
        className="sticker-del"
        title={removeLabel}
        aria-label={removeLabel}
        onClick={() => appStore.getState().removeSticker(sticker.id)}
      >
        ×
      </PressedTitleButton>
    </div>
  );
}

/** The "stickers" section of the settings dialog. */
export function StickersSection() {
  const t = viewTranslate();
  const enabled = useAppStore((s) => s.stickersEnabled);
  const density = useAppStore((s) => s.stickerDensity);
  const minSpace = useAppStore((s) => s.stickerMinSpace);
  const stickers = useAppStore((s) => s.stickers);
  const [messageKey, setMessageKey] = useState<string | null>(null);
  const input = useRef<HTMLInputElement>(null);

  const onFiles = (event: ChangeEvent<HTMLInputElement>) => {
    void addChosenFiles(event.currentTarget).then(setMessageKey);
  };
  const state = appStore.getState;

  return (
    <div className="sticker-manager">
      <RowFrame labelKey="stk.enable">
        <Switch on={enabled} onChange={(on) => state().setStickersEnabled(on)} />
      </RowFrame>
      <RowFrame labelKey="stk.density">
        <Slider min={stickerDensityRange.min} max={stickerDensityRange.max} step={1} value={density} onChange={(n) => state().setStickerDensity(n)} />
      </RowFrame>
      <RowFrame labelKey="stk.minSpace">
        <Slider
          min={stickerMinSpaceRange.min}
          max={stickerMinSpaceRange.max}
          step={4}
          value={minSpace}
          unit="px"
          onChange={(n) => state().setStickerMinSpace(n)}
        />
      </RowFrame>
      <div className="setting-row" data-row="stk.library">
        <div className="setting-label">
          <div className="setting-name">{t('stk.library')}</div>
          <div className="setting-desc">{t('stk.library.desc', { count: String(stickers.length), max: String(maxStickers) })}</div>
        </div>
      </div>
      {stickers.length === 0 ? (
        <div className="sticker-empty">{t('stk.empty')}</div>
      ) : (
        <div className="sticker-grid">
          {stickers.map((sticker) => (
            <StickerCell key={sticker.id} sticker={sticker} removeLabel={t('stk.remove')} />
          ))}
        </div>
      )}
      <div className="sticker-toolbar">
        <button
          type="button"
          onClick={() => {
            setMessageKey(null);
            input.current?.click();
          }}
        >
          {t('stk.add')}
        </button>
        <input ref={input} type="file" accept="image/png,image/*" multiple hidden onChange={onFiles} />
      </div>
      {messageKey && <div className="theme-import-error">{t(messageKey, { max: String(maxStickers) })}</div>}
    </div>
  );
}
