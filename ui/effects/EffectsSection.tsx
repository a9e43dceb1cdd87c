import { viewTranslate } from '../i18n';
import { floraStyleLabelKey } from '../app/actions/viewActions';
import { RowFrame } from '../app/settingsDialog/RowFrame';
import { Segmented, Select, Slider } from '../app/settingsDialog/controls';
import { useAppStore, type AppState } from '../app/store';
import { isFlowerStyleName, STYLE_NAMES } from '../flowers/styleNames';
import { effectRows, type EffectRow } from './effectRows';
import { backgroundEffects, effectLabelKeys } from './effectSettings';
import './effectsSection.css';

function Control({ row, state }: { row: EffectRow; state: AppState }) {
  const t = viewTranslate();
  switch (row.kind) {
    case 'effect':
      return (
        <Segmented
          wrap
          options={backgroundEffects.map((effect) => ({ value: effect, label: t(effectLabelKeys[effect]) }))}
          value={state.bgEffect}
          onChange={(effect) => state.setBgEffect(String(effect))}
        />
      );
    case 'style':
      return (
        <Select
          options={STYLE_NAMES.map((style) => ({ value: style, label: t(floraStyleLabelKey(style)) }))}
          value={state.bgFloraStyle}
          onChange={(style) => isFlowerStyleName(style) && state.setBgFloraStyle(style)}
        />
      );
    case 'slider':
      return (
        <Slider min={row.range.min} max={row.range.max} step={row.step} unit={row.unit} value={state[row.setting]} onChange={(v) => row.set(state, v)} />
      );
  }
}

/** The settings section of the background effect, the flower style and the effect parameters. */
export function EffectsSection() {
  const state = useAppStore((s) => s);
  return (
    <div className="effects-manager">
      {effectRows(state.bgEffect).map((row) => (
        <RowFrame key={row.labelKey} labelKey={row.labelKey}>
          <Control row={row} state={state} />
        </RowFrame>
      ))}
    </div>
  );
}
