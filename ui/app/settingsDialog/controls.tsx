// One control per kind of row; each reports the value chosen and keeps no state.
import { viewTranslate } from '../../i18n';

/** A choice with its text already looked up. */
export interface ShownOption {
  readonly value: string | number;
  readonly label: string;
}

export function Switch({ on, onChange }: { on: boolean; onChange: (on: boolean) => void }) {
  const t = viewTranslate();
  return (
    <button
      type="button"
      role="switch"
      aria-checked={on}
      className={on ? 'toggle on' : 'toggle'}
      title={t(on ? 'toggle.on' : 'toggle.off')}
      onClick={() => onChange(!on)}
    >
      <span className="toggle-knob" />
    </button>
  );
}

export function Segmented({
  options,
  value,
  wrap = false,
  onChange,
}: {
  options: readonly ShownOption[];
  /** The active option's value; none is active for null. */
  value: string | number | null;
  wrap?: boolean;
  onChange: (value: string | number) => void;
}) {
  return (
    <div className={wrap ? 'segmented segmented-wrap' : 'segmented'}>
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          className={option.value === value ? 'active' : undefined}
          data-value={option.value}
          onClick={() => onChange(option.value)}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}

export function Select({
  options,
  value,
  onChange,
}: {
  options: readonly ShownOption[];
  value: string | number;
  onChange: (value: string | number) => void;
}) {
  return (
    <select
      className="setting-select"
      value={String(value)}
      onChange={(e) => {
        const chosen = options.find((option) => String(option.value) === e.target.value);
        if (chosen) onChange(chosen.value);
      }}
    >
      {options.map((option) => (
        <option key={option.value} value={String(option.value)}>
          {option.label}
        </option>
      ))}
    </select>
  );
}

export function Slider({
  min,
  max,
  step,
  value,
  unit = '',
  decimals,
  onChange,
}: {
  min: number;
  max: number;
  step: number;
  value: number;
  unit?: string;
  decimals?: number;
  onChange: (value: number) => void;
}) {
  return (
    <div className="setting-range">
      <input type="range" min={min} max={max} step={step} value={value} onChange={(e) => onChange(Number(e.target.value))} />
      <span className="setting-range-val">
        {decimals === undefined ? String(value) : value.toFixed(decimals)}
        {unit}
      </span>
    </div>
  );
}

export function TextField({ value, placeholder, onChange }: { value: string; placeholder: string; onChange: (text: string) => void }) {
  return <input type="text" className="setting-text" value={value} placeholder={placeholder} onChange={(e) => onChange(e.target.value)} />;
}

export function ColorChoice({
  swatches,
  value,
  customTitle,
  onChange,
}: {
  swatches: readonly string[];
  value: string;
  customTitle: string;
  onChange: (color: string) => void;
}) {
  return (
    <div className="swatches">
      {swatches.map((color) => (
        <button
          key={color}
          type="button"
          className={color.toLowerCase() === value.toLowerCase() ? 'swatch active' : 'swatch'}
          title={color}
          style={{ background: color }}
          onClick={() => onChange(color)}
        />
      ))}
      <input type="color" className="swatch-picker" title={customTitle} value={value} onChange={(e) => onChange(e.target.value)} />
    </div>
  );
}
