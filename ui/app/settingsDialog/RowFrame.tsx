import type { ReactNode } from 'react';
import { viewTranslate } from '../../i18n';

/** A row's frame: its label and description on the left, its control on the right. */
export function RowFrame({ labelKey, sub = false, children }: { labelKey: string; sub?: boolean; children: ReactNode }) {
  const t = viewTranslate();
  return (
    <div className={sub ? 'setting-row setting-row-sub' : 'setting-row'} data-row={labelKey}>
      <div className="setting-label">
        <div className="setting-name">{t(labelKey)}</div>
        <div className="setting-desc">{t(`${labelKey}.desc`)}</div>
      </div>
      <div className="setting-control">{children}</div>
    </div>
  );
}
