import { viewTranslate, type Translate } from '../../i18n';
import { ColorChoice, Segmented, Select, Slider, Switch, TextField, type ShownOption } from './controls';
import { RowFrame } from './RowFrame';
import { visibleRows, type RowContext, type SettingOption, type SettingRowSpec } from './rows';

const shown = (t: Translate, options: readonly SettingOption[]): ShownOption[] =>
  options.map((option) => ({ value: option.value, label: option.label ?? t(option.labelKey ?? '') }));

function Row({ row, ctx, t }: { row: SettingRowSpec; ctx: RowContext; t: Translate }) {
  switch (row.kind) {
    case 'heading':
      return <div className="setting-section-head">{t(row.labelKey)}</div>;
    case 'note':
      return <div className="setting-note">{t(row.labelKey)}</div>;
    case 'custom':
      return <row.component />;
  }
  let control;
  switch (row.kind) {
    case 'switch':
      control = <Switch on={row.value(ctx)} onChange={(on) => row.set(ctx, on)} />;
      break;
    case 'segmented':
      control = <Segmented options={shown(t, row.options)} value={row.value(ctx)} wrap={row.wrap} onChange={(v) => row.set(ctx, v)} />;
      break;
    case 'select':
      control = <Select options={shown(t, row.options(ctx))} value={row.value(ctx)} onChange={(v) => row.set(ctx, v)} />;
      break;
    case 'slider':
      control = (
        <Slider
          min={row.range.min}
          max={row.range.max}
          step={row.step}
          unit={row.unit}
          decimals={row.decimals}
          value={row.value(ctx)}
          onChange={(v) => row.set(ctx, v)}
        />
      );
      break;
    case 'text':
      control = <TextField value={row.value(ctx)} placeholder={t(row.placeholderKey)} onChange={(text) => row.set(ctx, text)} />;
      break;
    case 'color':
      control = <ColorChoice swatches={row.swatches} value={row.value(ctx)} customTitle={t(row.customKey)} onChange={(c) => row.set(ctx, c)} />;
      break;
  }
  return (
    <RowFrame labelKey={row.labelKey} sub={row.sub}>
      {control}
    </RowFrame>
  );
}

/** The rows of a section that show now, each with its control. */
export function SettingRows({ rows, ctx }: { rows: readonly SettingRowSpec[]; ctx: RowContext }) {
  const t = viewTranslate();
  return (
    <>
      {visibleRows(rows, ctx).map((row) => (
        <Row key={`${row.kind}-${row.labelKey}`} row={row} ctx={ctx} t={t} />
      ))}
    </>
  );
}
