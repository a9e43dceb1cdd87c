import { useEffect, useRef, useState, type ReactNode } from 'react';
import { viewTranslate } from '../../i18n';
import { useAppStore } from '../store';

/**
 * Two panes side by side (stacked on touch screens) with a divider between
 * them: dragging it sets the share of the first pane, kept within 20–80 %.
 */
export function SplitView({ first, second }: { first: ReactNode; second: ReactNode }) {
  const t = viewTranslate();
  const splitRatio = useAppStore((s) => s.splitRatio);
  const setSplitRatio = useAppStore((s) => s.setSplitRatio);
  const split = useRef<HTMLDivElement>(null);
  const [dragging, setDragging] = useState(false);

  useEffect(() => {
    if (!dragging) return;
    document.body.classList.add('col-resizing');
    const move = (event: MouseEvent): void => {
      const box = split.current?.getBoundingClientRect();
      if (box && box.width > 0) setSplitRatio((event.clientX - box.left) / box.width);
    };
    const release = (): void => setDragging(false);
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', release);
    return () => {
      document.body.classList.remove('col-resizing');
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', release);
    };
  }, [dragging, setSplitRatio]);

  return (
    <div className="split" ref={split}>
      <div className="split-pane" style={{ flexBasis: `${splitRatio * 100}%` }}>
        {first}
      </div>
      <div
        className="split-divider"
        title={t('split.resizeTooltip')}
        onMouseDown={(event) => {
          event.preventDefault();
          setDragging(true);
        }}
      />
      <div className="split-pane split-pane-mind">{second}</div>
    </div>
  );
}
