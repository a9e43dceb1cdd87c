import { useMemo } from 'react';
import { useAppStore } from '../app/store';
import { viewTranslate } from '../i18n';
import { computeDocStats } from './docStats';

/** A count with the system locale's thousands separators. */
export function formatCount(count: number, locale?: string): string {
  return count.toLocaleString(locale);
}

/** The counts of the document under the editor, each shown while its switch is on. */
export function StatusBar() {
  const t = viewTranslate();
  const markdown = useAppStore((s) => s.markdown);
  const shown = useAppStore((s) => s.statusBar);
  const chars = useAppStore((s) => s.statusBarChars);
  const words = useAppStore((s) => s.statusBarWords);
  const readTime = useAppStore((s) => s.statusBarReadTime);
  const tasks = useAppStore((s) => s.statusBarTasks);
  const visible = shown && (chars || words || readTime || tasks);
  // Counting a long document takes a while: only while the bar shows counts.
  const stats = useMemo(() => (visible ? computeDocStats(markdown) : null), [visible, markdown]);
  if (!stats) return null;
  return (
    <div className="status-bar">
      {chars && <span className="status-item">{t('status.chars', { count: formatCount(stats.chars) })}</span>}
      {words && <span className="status-item">{t('status.words', { count: formatCount(stats.words) })}</span>}
      {readTime && <span className="status-item">{t('status.readTime', { minutes: stats.readMinutes })}</span>}
      {tasks && stats.tasksTotal > 0 && (
        <span className="status-item">{t('status.tasks', { done: stats.tasksDone, total: stats.tasksTotal })}</span>
      )}
    </div>
  );
}
